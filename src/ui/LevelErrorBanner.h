// LevelErrorBanner.h -- tells the player, on screen, that the level's data could not be loaded.
#pragma once

#include "engine/scene/Component.h"

namespace Engine::UI {
class Text;
}
namespace Game::Managers {
class LevelManager;
}

namespace Game::UI::Models {

/// Hidden unless the level manager reports a load error; then it shows a short message with the
/// file and field at fault, so a broken level is never just an empty street.
class LevelErrorBanner : public Engine::Component {
public:
    void Installer(Managers::LevelManager* levelManager);
    void Inject(Engine::Di::Container& container) override;
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Start() override;

private:
    Managers::LevelManager* _levelManager = nullptr;
    Engine::UI::Text* _messageText = nullptr;
    Engine::Node* _panel = nullptr;
};

}  // namespace Game::UI::Models
