// LoopedSound.h -- a looped sound effect an obstacle starts and later stops, never someone else's.
#pragma once

#include <memory>

#include "audio/AudioType.h"
#include "engine/core/Object.h"

namespace Engine {
class AudioClip;
class AudioSource;
}  // namespace Engine
namespace Game::Audio {
class AudioManager;
}

namespace Game::Obstacles {

/// The audio manager's sources are shared and reused: once a loop has stopped (sound switched off),
/// its source may be playing another effect. The handle keeps the clip it started with and stops the
/// source only while that source still plays that clip, so a late Stop never cuts an explosion short.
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
    std::shared_ptr<const Engine::AudioClip> _clip;
};

}  // namespace Game::Obstacles
