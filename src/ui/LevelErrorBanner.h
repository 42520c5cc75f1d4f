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

/// Hidden unless the level manager reports a load error; then it shows its authored heading and,
/// under it, the error with the file and field at fault, so a broken level is never just an empty
/// street. Both texts are wrapped to the panel, which is at most PanelWidth wide and keeps
/// ScreenMargin from the screen's edges; its layout (a column with a height fitter) then grows it
/// to the lines. A message still too tall for the screen is set smaller, down to MinDetailSize.
class LevelErrorBanner : public Engine::Component {
public:
    static constexpr float PanelWidth = 960;
    static constexpr float ScreenMargin = 40;
    static constexpr int MinDetailSize = 20;

    void Installer(Managers::LevelManager* levelManager);
    void Inject(Engine::Di::Container& container) override;
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Start() override;

private:
    /// Wraps both texts for the panel and lays it out.
    void Show(const std::string& error);

    Managers::LevelManager* _levelManager = nullptr;
    Engine::UI::Text* _messageText = nullptr;
    Engine::UI::Text* _detailText = nullptr;
    Engine::Node* _panel = nullptr;
};

}  // namespace Game::UI::Models
