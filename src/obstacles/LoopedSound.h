// LoopedSound.h -- a looped sound effect an obstacle starts and later stops, never someone else's.
#pragma once

#include <cstdint>

#include "audio/AudioType.h"
#include "engine/core/Object.h"

namespace Engine {
class AudioSource;
}  // namespace Engine
namespace Game::Audio {
class AudioManager;
}

namespace Game::Obstacles {

/// The audio manager's sources are shared and reused: once a loop has stopped (sound switched off),
/// its source may be playing another effect, or another helicopter's rotor. The handle keeps the
/// source's play count from its own start and stops the source only while that play is still the
/// source's, so a late Stop never cuts someone else's sound.
class LoopedSound {
public:
    /// Starts `type` looped (nothing with sound off or no audio manager); a loop already held is stopped.
    void Start(Game::Audio::AudioManager* audio, Game::Audio::AudioType type);
    void Stop();
    /// The loop this handle started is playing now.
    bool IsPlaying() const;

private:
    Engine::AudioSource* Own() const;

    Engine::Weak<Engine::AudioSource> _source;
    uint32_t _play = 0;
};

}  // namespace Game::Obstacles
