// LevelErrorBanner.cpp -- showing the level manager's load error.
#include "ui/LevelErrorBanner.h"

#include "engine/di/Container.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "levels/LevelManager.h"

namespace Game::UI::Models {

void LevelErrorBanner::Installer(Managers::LevelManager* levelManager) { _levelManager = levelManager; }

void LevelErrorBanner::Inject(Engine::Di::Container& container) {
    container.Inject(*this, &LevelErrorBanner::Installer);
}

void LevelErrorBanner::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Reference(visitor, "_messageText", _messageText);
    Engine::Fields::Reference(visitor, "_panel", _panel);
}

void LevelErrorBanner::Start() {
    // The level is built in the load phase, so by the first frame its outcome is known.
    const bool failed = _levelManager && !_levelManager->LoadError().empty();
    if (_panel) _panel->SetActive(failed);
    if (failed && _messageText)
        _messageText->SetText("This level could not be loaded.\n<size=36>" + _levelManager->LoadError() + "</size>");
}

}  // namespace Game::UI::Models
