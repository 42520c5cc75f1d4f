// ComboUI.cpp -- placeholder until the combo badge lands.
#include "hook/ComboUI.h"

#include "engine/di/Container.h"
#include "levels/LevelManager.h"

namespace Game::UI::Models {
void ComboUI::Installer(Game::Managers::LevelManager* levelManager) { _levelManager = levelManager; }
void ComboUI::Inject(Engine::Di::Container& container) { container.Inject(*this, &ComboUI::Installer); }
void ComboUI::StartCombo() {}
void ComboUI::EndCombo(int) {}
int ComboUI::ColorIndexFor(int comboCount) { return comboCount; }
void ComboUI::VisitFields(Engine::FieldVisitor&) {}
int ComboUI::CountActive() const { return 0; }
}  // namespace Game::UI::Models
