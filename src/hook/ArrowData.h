// ArrowData.h -- one arrow head of the catalogue: its id, its picture and its model.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace Engine {
class Node;
}

namespace Game::Models {

/// Built from the "Arrows" resource folder: a picture "<Id>.sprite" and a model "<Id>" of the same name.
struct ArrowData {
    /// The picture's name; what the player's data stores.
    std::string Id;
    /// The picture the screens show: the thumbnail of the model.
    std::string Sprite;
    /// The model, built once and kept inactive; hooks and the market show copies of it.
    Engine::Weak<Engine::Node> Object;
};

}  // namespace Game::Models
