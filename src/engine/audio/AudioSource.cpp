// AudioSource.cpp -- play state, position and the per-frame rendering of one source.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Engine {

// Keeps one source's play state and adds its clip's samples to a mix. Play enters the source with
// the AudioSystem, which moves it on through Advance until the clip ends; Stop, Pause, disabling
// and destruction take it out again through Forget. The position is held in clip seconds, so pitch
// scales how fast it grows. The clip comes either from SetClip or from an authored name looked up
// in the library.
AudioSource::~AudioSource() {
    // Teardown disables (and so stops) every live source first; this covers sources freed otherwise.
    if (_system) _system->Forget(*this);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == _clip) return;
    Stop();
    _clip = std::move(clip);
    _clipName = _clip ? _clip->Name() : std::string();
    // A clip set in code counts as looked up, so ResolveClip leaves even a null one alone.
    _clipLookedUp = true;
}

// std::clamp would let NaN through, so a non-finite volume becomes silence.
void AudioSource::SetVolume(float volume) { _volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

void AudioSource::SetPitch(float pitch) { _pitch = std::isfinite(pitch) ? std::clamp(pitch, MinPitch, MaxPitch) : 1.0f; }

void AudioSource::Play() {
    // Needed besides Awake, because VisitFields may have put in a new name since.
    ResolveClip();
    if (!_clip || _clip->SampleCount() == 0) {
        Log::Warning("AudioSource on '" + GetNode().Path() + "': Play without a clip is ignored");
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + GetNode().Path() + "': Play on an inactive or disabled source is ignored");
        return;
    }
    // Only a restart rewinds; a position left by Pause or SetTime is kept.
    if (_playing) _time = 0;
    _playing = true;
    _paused = false;
    ++_playCount;
    GetWorld().GetSystem<AudioSystem>().Started(*this);
}

void AudioSource::Stop() {
    _playing = false;
    _paused = false;
    _time = 0;
    Detach();
}

void AudioSource::Pause() {
    if (!_playing) return;
    _playing = false;
    _paused = true;
    Detach();
}

void AudioSource::SetTime(float seconds) {
    if (!_clip || !std::isfinite(seconds)) {
        _time = 0;
        return;
    }
    // The start of the last sample, so a later Play still has something to sound: a clip of 44100
    // samples stops at 44099/44100 s. The max covers an empty clip, where the difference is
    // negative.
    const double last = std::max(0.0, _clip->Length() - 1.0 / AudioClip::SampleRate);
    _time = std::clamp(static_cast<double>(seconds), 0.0, last);
}

void AudioSource::VisitFields(FieldVisitor& visitor) {
    std::string clipName = _clip ? _clip->Name() : _clipName;
    const std::string before = clipName;
    visitor.Visit("_clip", clipName);
    // Only a changed name drops the clip, so a visitor that merely reads the fields does not
    // interrupt playback.
    if (clipName != before) {
        Stop();
        _clip.reset();
        _clipName = clipName;
        _clipLookedUp = false;
    }
    float volume = _volume;
    visitor.Visit("_volume", volume);
    SetVolume(volume);
    float pitch = _pitch;
    visitor.Visit("_pitch", pitch);
    SetPitch(pitch);
    visitor.Visit("_loop", _loop);
    visitor.Visit("_mute", _mute);
    visitor.Visit("_playOnAwake", _playOnAwake);
    visitor.Visit("_ignorePause", _ignorePause);
}

void AudioSource::Awake() { ResolveClip(); }

void AudioSource::OnEnable() {
    if (_playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::ResolveClip() {
    if (_clip || _clipLookedUp || _clipName.empty()) return;
    // Set before the search, so a missing name is logged once and not at every Play.
    _clipLookedUp = true;
    _clip = GetWorld().GetSystem<AudioSystem>().Clips().Find(_clipName);
    if (!_clip)
        Log::Error("AudioSource on '" + GetNode().Path() + "': _clip: no clip named \"" + _clipName +
                   "\" in the clip library");
}

void AudioSource::Detach() {
    if (_system) _system->Forget(*this);
}

bool AudioSource::Advance(double seconds, std::span<float> mix) {
    assert(_clip && _clip->SampleCount() > 0);
    const std::span<const float> samples = _clip->Samples();
    const size_t count = samples.size();
    const float gain = _mute ? 0.0f : _volume;
    if (!mix.empty() && gain > 0) {
        double position = _time * AudioClip::SampleRate;
        // Steps through the clip by pitch and blends neighbouring samples. At pitch 1.5 from 0 the
        // positions are 0, 1.5 and 3, so the second output lies halfway between samples 1 and 2.
        for (float& out : mix) {
            if (position >= static_cast<double>(count)) {
                if (!_loop) break;
                position = std::fmod(position, static_cast<double>(count));
            }
            const size_t index = static_cast<size_t>(position);
            const float fraction = static_cast<float>(position - static_cast<double>(index));
            // The last sample blends into the first when looping, which joins the seam, and into
            // silence otherwise.
            const float next = index + 1 < count ? samples[index + 1] : (_loop ? samples[0] : 0.0f);
            out += gain * (samples[index] + (next - samples[index]) * fraction);
            position += _pitch;
        }
    }
    // Counted from real time and not from samples written, so muted sources and those without a
    // device keep time too.
    _time += seconds * _pitch;
    const double length = _clip->Length();
    if (_time < length) return true;
    if (_loop) {
        _time = std::fmod(_time, length);
        return true;
    }
    // No Detach here: the caller is walking its list of sources and drops this one itself on
    // false.
    _playing = false;
    _time = 0;
    return false;
}

}  // namespace Engine
