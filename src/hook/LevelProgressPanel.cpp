// LevelProgressPanel.cpp -- the authored list of markers.
#include "hook/LevelProgressPanel.h"

#include "engine/scene/Fields.h"
#include "hook/LevelProgressItem.h"

namespace Game::UI::Models {

void LevelProgressPanel::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::ReferenceList(visitor, "_allItems", _allItems);
}

}  // namespace Game::UI::Models
