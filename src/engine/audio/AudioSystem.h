// AudioSystem.h -- the world's sound service: the clip library, the playing sources and the mixer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/scene/WorldSystem.h"

namespace Engine {

class AudioDevice;
class AudioSource;
class World;

/// Created on first use (`world.GetSystem<AudioSystem>()`). At the start of every frame it moves
/// each playing source on by the frame's unscaled time and, when a device is attached and open,
/// mixes that span into one block and submits it. Sources started during a frame are first moved
/// on by the next one. Steady state allocates nothing: the lists and the mix block keep their
/// capacity. Without a device it still keeps time, so headless runs hear nothing but know what
/// plays.
class AudioSystem final : public WorldSystem {
public:
    /// Capacity kept for playing sources and for the starts of one frame; more grow the lists.
    static constexpr size_t ReservedSources = 64;

    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    AudioClipLibrary& Clips() { return _clips; }
    const AudioClipLibrary& Clips() const { return _clips; }

    /// Where mixed sound goes; not owned, null detaches. The caller opens it (at
    /// AudioClip::SampleRate) and must detach it before destroying it.
    void SetDevice(AudioDevice* device) { _device = device; }
    AudioDevice* Device() const { return _device; }

    void OnInput() override;

    size_t PlayingCount() const { return _playing.size(); }
    /// Clip names of the sources started in the current frame (the last frame run, between
    /// frames), in start order; a clip started twice is named twice.
    std::vector<std::string> StartedSoundNames() const;
    /// Clip names of every playing source, in the order they began playing.
    std::vector<std::string> PlayingSoundNames() const;

private:
    friend class AudioSource;

    void Started(AudioSource& source);
    void Forget(AudioSource& source);

    World& _world;
    AudioClipLibrary _clips;
    AudioDevice* _device = nullptr;
    std::vector<AudioSource*> _playing;
    std::vector<std::shared_ptr<const AudioClip>> _started;
    int64_t _startedFrame = -1;
    std::vector<float> _mix;
    double _sampleCarry = 0;
};

}  // namespace Engine
