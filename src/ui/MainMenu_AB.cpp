// MainMenu_AB.cpp -- the authored fields of the alternative menu.
#include "ui/MainMenu_AB.h"

#include "engine/scene/Fields.h"

namespace Game::UI::Views {

void MainMenu_AB::VisitFields(Engine::FieldVisitor& visitor) {
    MainMenuBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_moneyPanel", _moneyPanel);
}

}  // namespace Game::UI::Views
