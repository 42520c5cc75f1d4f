// AudioSystem.cpp -- advancing and mixing the playing sources once per frame.
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"

namespace Engine {

// Advances the playing sources once per frame, sums them into one mono block and submits it to the
// device. Started lists a source and Forget removes it; a source's _system pointer is set while it
// is listed and cleared when it leaves. OnInput also drops sources whose clip has ended. The clips
// started in the latest frame with a start are kept apart, for StartedSoundNames.
AudioSystem::AudioSystem(World& world) : _world(world) {
    _playing.reserve(ReservedSources);
    _started.reserve(ReservedSources);
    // The longest frame the clock allows, plus the carried fraction of a sample.
    _mix.resize(static_cast<size_t>(std::ceil(Time::MaximumDeltaTime * AudioClip::SampleRate)) + 2);
}

AudioSystem::~AudioSystem() {
    // A source may outlive the system; with its pointer cleared, its destructor will not call back
    // into a destroyed object.
    for (AudioSource* source : _playing) {
        source->_system = nullptr;
        source->_playing = false;
    }
}

void AudioSystem::Started(AudioSource& source) {
    const int64_t frame = _world.GetTime().FrameCount();
    source._startFrame = frame;
    // A restarted source is already listed; a second entry would advance and mix it twice per
    // frame.
    if (!source._system) {
        source._system = this;
        _playing.push_back(&source);
    }
    if (_startedFrame != frame) {
        _started.clear();
        _startedFrame = frame;
    }
    // Holds the clip and not the source, so the name survives the source's end.
    _started.push_back(source._clip);
}

void AudioSystem::Forget(AudioSource& source) {
    auto found = std::find(_playing.begin(), _playing.end(), &source);
    if (found != _playing.end()) _playing.erase(found);
    source._system = nullptr;
}

void AudioSystem::OnInput() {
    const Time& time = _world.GetTime();
    const int64_t frame = time.FrameCount();
    const double seconds = time.UnscaledDeltaTime();
    const bool paused = time.TimeScale() == 0;

    // Carries the fraction of a sample between frames so that output does not drift: 0.016 s is
    // 705.6 samples, giving 705 with 0.6 kept, and the next such frame reaches 706.2 and gives
    // 706.
    _sampleCarry += seconds * AudioClip::SampleRate;
    size_t count = static_cast<size_t>(_sampleCarry);
    _sampleCarry -= static_cast<double>(count);
    const bool mixing = _device && _device->IsOpen();
    if (mixing && count > _mix.size()) _mix.resize(count);
    // Empty without an open device; sources still advance, they just write nothing.
    const std::span<float> block(_mix.data(), mixing ? count : 0);
    std::fill(block.begin(), block.end(), 0.0f);

    size_t kept = 0;
    for (AudioSource* source : _playing) {
        // A source started this frame waits for the next one, since the elapsed time passed before
        // it began.
        const bool held = source->_startFrame == frame || (paused && !source->_ignorePause);
        if (held || source->Advance(seconds, block)) {
            // Compacts in place and in order; `kept` never overtakes the element being read.
            _playing[kept++] = source;
        } else {
            source->_system = nullptr;
        }
    }
    _playing.resize(kept);

    if (!mixing) return;
    // Clamped only after summing: two sources at 0.8 make 1.6, which goes out as 1.
    for (float& sample : block) sample = std::clamp(sample, -1.0f, 1.0f);
    _device->Submit(block);
}

std::vector<std::string> AudioSystem::StartedSoundNames() const {
    std::vector<std::string> names;
    // The list is cleared only by the next start, so an older frame's entries must be ignored
    // here.
    if (_startedFrame != _world.GetTime().FrameCount()) return names;
    names.reserve(_started.size());
    for (const auto& clip : _started) names.push_back(clip ? clip->Name() : std::string());
    return names;
}

std::vector<std::string> AudioSystem::PlayingSoundNames() const {
    std::vector<std::string> names;
    names.reserve(_playing.size());
    for (const AudioSource* source : _playing) names.push_back(source->_clip ? source->_clip->Name() : std::string());
    return names;
}

}  // namespace Engine
