// AudioSource.h -- a component that plays one clip at a time: volume, pitch, loop, pause, position.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace Engine {

class AudioSystem;

/// Plays its clip through the world's AudioSystem, which advances it once per frame by real
/// (unscaled) time, so slow motion neither stretches nor detunes a sound. A time scale of 0 is the
/// game paused: sources hold their place (still IsPlaying, silent) until time runs again, unless
/// `IgnorePause` is set (interface sounds). A non-looping clip plays for Length / Pitch seconds,
/// then stops and rewinds by itself; a looping one plays until stopped.
/// Authored fields: "_clip" (a clip name of the library), "_volume", "_pitch", "_loop", "_mute",
/// "_playOnAwake", "_ignorePause".
class AudioSource : public Component {
public:
    static constexpr float MinPitch = 0.1f;
    static constexpr float MaxPitch = 3.0f;

    ~AudioSource() override;

    /// A different clip stops the source and rewinds it.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }

    float Volume() const { return _volume; }
    /// Clamped to 0..1.
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    /// Playback rate, clamped to MinPitch..MaxPitch; 2 plays an octave up in half the time.
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    /// Muted sources keep time but add nothing to the mix.
    bool Mute() const { return _mute; }
    void SetMute(bool mute) { _mute = mute; }
    /// Starts playing each time the source becomes active and enabled.
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }
    bool IgnorePause() const { return _ignorePause; }
    void SetIgnorePause(bool ignorePause) { _ignorePause = ignorePause; }

    /// Plays from Time() (0 unless paused or set); while already playing, starts again from 0.
    /// Refused with a warning when there is no clip or the source is not active and enabled.
    void Play();
    /// Stops and rewinds to 0.
    void Stop();
    /// Stops where it is; the next Play carries on from there.
    void Pause();
    bool IsPlaying() const { return _playing; }
    bool IsPaused() const { return _paused; }
    /// How many times Play has started it: a holder of a pooled source tells its own play from a later one.
    uint32_t PlayCount() const { return _playCount; }

    /// Seconds into the clip (clip time: at pitch 2 it runs twice as fast as the frame clock).
    float Time() const { return static_cast<float>(_time); }
    /// Clamped into the clip; 0 without a clip.
    void SetTime(float seconds);
    void Rewind() { SetTime(0); }

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;

    /// Finds the clip named by data, once; logs when the library has none of that name.
    void ResolveClip();
    void Detach();
    /// Moves the play position on by `seconds` of real time, adding the samples of that span to
    /// `mix` (empty when nothing listens). False when a non-looping clip has ended.
    bool Advance(double seconds, std::span<float> mix);

    std::shared_ptr<const AudioClip> _clip;
    std::string _clipName;
    bool _clipLookedUp = false;
    float _volume = 1;
    float _pitch = 1;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = false;
    bool _ignorePause = false;

    bool _playing = false;
    bool _paused = false;
    uint32_t _playCount = 0;
    double _time = 0;
    int64_t _startFrame = -1;
    AudioSystem* _system = nullptr;  // set while the system advances this source
};

}  // namespace Engine
