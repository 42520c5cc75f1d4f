// AudioManager.cpp -- the source pool and the play, stop and switch rules.
#include "audio/AudioManager.h"

#include "audio/AudioItem.h"
#include "engine/audio/AudioSource.h"
#include "engine/di/Container.h"
#include "engine/scene/Node.h"
#include "startup/BNUtils.h"
#include "startup/UserDataManager.h"

namespace Game::Audio {

void AudioManager::Installer(User::UserDataManager* userDataManager) { _userDataManager = userDataManager; }

void AudioManager::Inject(Engine::Di::Container& container) { container.Inject(*this, &AudioManager::Installer); }

void AudioManager::Awake() {
    AudioItems.clear();
    GetNode().GetComponentsInChildren<AudioItem>(AudioItems);
    for (AudioItem* item : AudioItems) item->ResolveClip();
}

bool AudioManager::IsAudioOn() const {
    // Without the player's data (a failed injection, already logged) the new-player switch applies.
    return !_userDataManager || _userDataManager->UserData().SoundState;
}

Engine::AudioSource* AudioManager::PlayAudio(AudioType audioType, bool loop) {
    // None names no sound: an item left at the default type must not answer for it.
    if (!IsAudioOn() || audioType == AudioType::None) return nullptr;
    Engine::AudioSource* source = FreeSource();
    return Play(FirstItem(audioType), source, loop);
}

Engine::AudioSource* AudioManager::PlayRandomAudio(AudioType audioType, bool loop) {
    if (!IsAudioOn() || audioType == AudioType::None) return nullptr;
    Engine::AudioSource* source = FreeSource();
    _candidates.clear();
    for (AudioItem* item : AudioItems)
        if (item->AudioType == audioType) _candidates.push_back(item);
    return Play(Helpers::BNUtils::RandomElement(_candidates).value_or(nullptr), source, loop);
}

bool AudioManager::IsAudioPlaying(AudioType type) const {
    const AudioItem* item = FirstItem(type);
    if (!item || !item->AudioClip) return false;
    for (const Engine::AudioSource* source : _audioSources)
        if (source->Clip() == item->AudioClip && source->IsPlaying()) return true;
    return false;
}

void AudioManager::StopAudio(AudioType audioType) {
    const AudioItem* item = FirstItem(audioType);
    if (!item || !item->AudioClip) return;
    for (Engine::AudioSource* source : _audioSources)
        if (source->Clip() == item->AudioClip) source->Stop();
}

void AudioManager::SetAudioState(bool value) {
    if (value) return;
    for (Engine::AudioSource* source : _audioSources) source->Stop();
}

AudioItem* AudioManager::FirstItem(AudioType type) const {
    for (AudioItem* item : AudioItems)
        if (item->AudioType == type) return item;
    return nullptr;
}

Engine::AudioSource* AudioManager::FreeSource() {
    for (Engine::AudioSource* source : _audioSources)
        if (!source->IsPlaying()) return source;
    _audioSources.push_back(GetNode().AddComponent<Engine::AudioSource>());
    return _audioSources.back();
}

Engine::AudioSource* AudioManager::Play(AudioItem* item, Engine::AudioSource* source, bool loop) {
    if (!item) return nullptr;
    source->SetClip(item->AudioClip);
    source->SetVolume(item->Volume);
    source->SetLoop(loop);
    source->Rewind();
    source->Play();
    // A source that did not start (its clip is missing, the manager is inactive) is free for the
    // next request; handing it out would let its taker stop somebody else's sound later.
    return source->IsPlaying() ? source : nullptr;
}

}  // namespace Game::Audio
