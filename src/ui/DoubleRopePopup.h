// DoubleRopePopup.h -- the announcement of a second or a third rope (two instances, one class).
#pragma once

#include <functional>

#include "engine/tween/Tween.h"
#include "ui/ViewBase.h"

namespace Engine {
class Node;
}
namespace Engine::UI {
class Button;
}

namespace Game::UI::Views {

/// View types DoubleRope (level 10) and TripleRope (level 15) for groups 1 and 3 of the triple-rope
/// test; the layout gives each instance its own picture and text. Its Open skips the base Open, so
/// IsOpen stays false and no open notification runs; OK hides it without a close notification. It
/// stays up, whatever happens underneath, until OK.
///
/// Open (delay and time scale ignored): title at once, the rope picture at 0.15, the lights at 0.3,
/// the text at 0.4 and OK at 0.45, each a pop-in.
class DoubleRopePopup : public ViewBase {
public:
    void Initialize() override;
    void Open(float delay, float timeScale, std::function<void()> onComplete) override;
    void OkClicked();

    bool IsPopup() const override { return true; }
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Node* _title = nullptr;
    Engine::Node* _ropeImage = nullptr;
    Engine::Node* _bgLights = nullptr;
    Engine::Node* _infoText = nullptr;
    Engine::UI::Button* _okButton = nullptr;
    Engine::Sequence _sequence;
    bool _controlsWired = false;
};

}  // namespace Game::UI::Views
