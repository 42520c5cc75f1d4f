// AudioManager.h -- every sound effect of a play scene, by type, under the player's sound switch.
#pragma once

#include <vector>

#include "audio/AudioType.h"
#include "engine/scene/Component.h"

namespace Engine {
class AudioSource;
namespace Di {
class Container;
}
}  // namespace Engine

namespace Game::User {
class UserDataManager;
}

namespace Game::Audio {

class AudioItem;

/// Plays each request on a free source of a pool that lives on the manager's own object and only
/// grows. What it can play are the AudioItems under its object, collected once when it awakes.
/// Callers that start a looped sound keep the returned source (as an Engine::Weak<AudioSource>: it
/// dies with the scene) and stop it themselves.
class AudioManager : public Engine::Component {
public:
    /// Active items on this object and its descendants, in hierarchy order, collected at Awake.
    std::vector<AudioItem*> AudioItems;

    void Installer(User::UserDataManager* userDataManager);
    void Inject(Engine::Di::Container& container) override;

    /// The player's sound switch, read afresh at every call.
    bool IsAudioOn() const;

    /// Plays the first item of `audioType` on a free source, rewound to 0, and returns that source.
    /// None when sound is off, for AudioType::None, when no item has that type, or when the
    /// source could not start (the item's clip is missing).
    Engine::AudioSource* PlayAudio(AudioType audioType, bool loop);
    /// As PlayAudio, with a uniformly random item among those of `audioType`.
    Engine::AudioSource* PlayRandomAudio(AudioType audioType, bool loop);
    /// Whether a source of the pool plays the clip of the first item of `type`. Other variants of
    /// the type are not seen.
    bool IsAudioPlaying(AudioType type) const;
    /// Stops every source of the pool that holds the clip of the first item of `audioType`.
    void StopAudio(AudioType audioType);
    /// Called right after the sound switch was flipped and saved: off stops every source at once;
    /// on starts nothing (later requests play again).
    void SetAudioState(bool value);

    /// The pool, in the order its sources were added.
    const std::vector<Engine::AudioSource*>& AudioSources() const { return _audioSources; }

protected:
    void Awake() override;

private:
    AudioItem* FirstItem(AudioType type) const;
    /// The first source of the pool that is not playing; a new one when every source plays.
    Engine::AudioSource* FreeSource();
    Engine::AudioSource* Play(AudioItem* item, Engine::AudioSource* source, bool loop);

    User::UserDataManager* _userDataManager = nullptr;
    std::vector<Engine::AudioSource*> _audioSources;
    std::vector<AudioItem*> _candidates;  // scratch list of PlayRandomAudio, kept to reuse its capacity
};

}  // namespace Game::Audio
