// LevelProgressPanel.h -- an authored row of progress markers.
#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace Game::UI::Models {

class LevelProgressItem;

/// Holds the markers of a hand-made progress row, in order. Scene data only: nothing drives it.
class LevelProgressPanel : public Engine::Component {
public:
    const std::vector<LevelProgressItem*>& AllItems() const { return _allItems; }

    /// "_allItems".
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    std::vector<LevelProgressItem*> _allItems;
};

}  // namespace Game::UI::Models
