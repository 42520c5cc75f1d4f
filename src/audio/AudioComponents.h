// AudioComponents.h -- registration of the audio subsystem's component types.
#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Game {

/// "AudioManager", "AudioItem" and the engine's "AudioSource".
void RegisterAudioComponents(Engine::ComponentRegistry& registry);

}  // namespace Game
