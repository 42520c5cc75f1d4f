// AudioComponents.cpp -- registration of the audio subsystem's component types.
#include "audio/AudioComponents.h"

#include "audio/AudioItem.h"
#include "audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentRegistry.h"

namespace Game {

void RegisterAudioComponents(Engine::ComponentRegistry& registry) {
    registry.Register<Audio::AudioManager>("AudioManager");
    registry.Register<Audio::AudioItem>("AudioItem");
    registry.Register<Engine::AudioSource>("AudioSource");
}

}  // namespace Game
