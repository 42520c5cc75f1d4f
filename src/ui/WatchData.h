// WatchData.h -- one wrist watch of the catalogue: id, model on the wrist, price, unlock and display flag.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/FieldVisitor.h"

namespace Engine {
class Node;
}

namespace Game::Models::Shop {

/// Read from the watch catalogue (data/skins/Watches.json). Id −1 is "no watch": it has no model.
/// `Model` is the resource of the 3-D watch ("watches/Watch_2"); the shop builds it on the wrist as
/// `WatchObject`, shown only while it is the worn watch.
struct WatchData {
    static constexpr Engine::RecordShape Record{"a watch"};

    int Id = -1;
    std::string Model;
    int Price = 0;
    bool IsRewarded = false;

    /// The picture the screens show: the thumbnail of the model.
    std::string Sprite;
    Engine::Weak<Engine::Node> WatchObject;
    /// Run-time only: offered in a slot (or on a market stand) right now.
    bool IsDisplaying = false;

    /// "Id", "Model", "Price", "IsRewarded".
    void VisitFields(Engine::FieldVisitor& visitor) {
        visitor.Visit("Id", Id);
        visitor.Visit("Model", Model);
        visitor.Visit("Price", Price);
        visitor.Visit("IsRewarded", IsRewarded);
    }
};

}  // namespace Game::Models::Shop
