// LoopedSound.cpp -- starting, owning and stopping one looped effect.
#include "obstacles/LoopedSound.h"

#include "audio/AudioManager.h"
#include "engine/audio/AudioSource.h"

namespace Game::Obstacles {

// Remembers a shared source together with its play count, and reaches it again only through Own,
// which Stop and IsPlaying both use.
void LoopedSound::Start(Game::Audio::AudioManager* audio, Game::Audio::AudioType type) {
    Stop();
    Engine::AudioSource* source = audio ? audio->PlayAudio(type, true) : nullptr;
    _source = Engine::Weak<Engine::AudioSource>(source);
    _play = source ? source->PlayCount() : 0;
}

void LoopedSound::Stop() {
    if (Engine::AudioSource* source = Own()) source->Stop();
    _source = {};
}

bool LoopedSound::IsPlaying() const {
    const Engine::AudioSource* source = Own();
    return source && source->IsPlaying();
}

Engine::AudioSource* LoopedSound::Own() const {
    Engine::AudioSource* source = _source.Get();
    // If Start noted count 4 and the source now reports 5, this returns null, so Stop leaves the
    // newer sound playing.
    return source && source->PlayCount() == _play ? source : nullptr;
}

}  // namespace Game::Obstacles
