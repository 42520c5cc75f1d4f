// NewSkinUnlockedView.h -- the skin-progress popup between a won level and the success screen.
#pragma once

#include <functional>

#include "engine/tween/Tween.h"
#include "ui/ViewBase.h"

namespace Engine {
class Node;
}
namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI

namespace Game::UI::Views {

/// View type NewSkinUnlocked, opened by the level manager when a level is won. Only group 2 of the
/// triple-rope test sees it; everyone else goes straight on to what follows. Its bar shows how far the
/// player is towards the next character: full after levels 4, 9, 14, ..., just before the
/// new-character popup of levels 5, 10, 15, ....
///
/// Open (delay and time scale ignored): the title pops in at once, the character grows over 0.2 after
/// 0.2 and then the bar fills to the progress over 0.3 (Linear), the percentage pops in at 0.3 and the
/// continue button at 0.4. Close hides the popup at once.
class NewSkinUnlockedView : public ViewBase {
public:
    static constexpr int ShownGroup = 2;
    static constexpr float CharacterDelay = 0.2f;
    static constexpr float CharacterGrow = 0.2f;
    static constexpr float FillDuration = 0.3f;
    static constexpr float ProgressValueDelay = 0.3f;
    static constexpr float ContinueDelay = 0.4f;

    /// What follows the popup (the success screen); kept until the next OpenPopup.
    std::function<void()> CloseCallback;

    /// The share of the bar (0..1] after winning level id `levelId` (the id has not moved yet): a
    /// quarter per level up to 4, then a fifth per level in cycles of five from 5.
    static float ProgressFor(int levelId);

    /// Shows the popup for group 2, keeping `closeCallback` for the continue button; otherwise runs
    /// `closeCallback` at once and shows nothing.
    void OpenPopup(std::function<void()> closeCallback);

    void Initialize() override;
    void Open(float delay, float timeScale, std::function<void()> onComplete) override;
    void Close(float delay, float timeScale, std::function<void()> onComplete) override;
    /// The continue button: closes, then runs the kept callback.
    void ContinueClicked();

    bool IsPopup() const override { return true; }
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Node* _title = nullptr;
    Engine::Node* _character = nullptr;
    Engine::UI::Image* _fillImage = nullptr;
    Engine::UI::Text* _progressValue = nullptr;
    Engine::UI::Button* _continueButton = nullptr;
    Engine::Sequence _sequence;
    bool _controlsWired = false;
};

}  // namespace Game::UI::Views
