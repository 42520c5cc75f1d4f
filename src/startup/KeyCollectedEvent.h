// KeyCollectedEvent.h -- the one signal of the signal bus: a key was just counted and saved.
#pragma once

namespace Engine {
class Node;
}

namespace Game::Signals {

struct KeyCollectedEvent {
    /// The 3D key that was collected; the key counter flies it into its slot.
    Engine::Node* KeyObj = nullptr;
};

}  // namespace Game::Signals
