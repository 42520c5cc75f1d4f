// DoubleRopePopup.cpp -- the rope announcement's pop-ins and its OK button.
#include "ui/DoubleRopePopup.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "ui/PopupSteps.h"

namespace Game::UI::Views {

namespace {
// Shrinks the popup's parts and pops them in on one sequence, which OK stops before hiding the
// node. The delays count from the start of the sequence, not from the previous step: the lights
// start 0.15 after the picture, the text 0.1 after the lights.
constexpr float RopeImageDelay = 0.15f;
constexpr float LightsDelay = 0.3f;
constexpr float InfoDelay = 0.4f;
constexpr float OkDelay = 0.45f;
}  // namespace

void DoubleRopePopup::Initialize() {
    ViewBase::Initialize();
    // A repeated Initialize must not add a second OK listener.
    if (_controlsWired) return;
    _controlsWired = true;
    if (_okButton) _okButton->OnClick.AddListener([this] { OkClicked(); }, this);
}

void DoubleRopePopup::Open(float, float, std::function<void()>) {
    Engine::Node* ok = PopupSteps::NodeOf(_okButton);
    // Shrunk before the node is activated, so no part shows at full size first.
    PopupSteps::Shrink({_title, _ropeImage, _bgLights, _infoText, ok});
    GetNode().SetActive(true);
    // Reopening stops the earlier run, so two sequences never scale the same nodes.
    _sequence.Kill();
    _sequence = Engine::Tweens::CreateSequence();
    PopupSteps::InsertPopIns(
        _sequence,
        {{_title, 0}, {_ropeImage, RopeImageDelay}, {_bgLights, LightsDelay}, {_infoText, InfoDelay}, {ok, OkDelay}});
    _sequence.SetLink(*this);
}

void DoubleRopePopup::OkClicked() {
    _sequence.Kill();
    GetNode().SetActive(false);
}

void DoubleRopePopup::VisitFields(Engine::FieldVisitor& visitor) {
    ViewBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_title", _title);
    Engine::Fields::Reference(visitor, "_ropeImage", _ropeImage);
    Engine::Fields::Reference(visitor, "_bgLights", _bgLights);
    Engine::Fields::Reference(visitor, "_infoText", _infoText);
    Engine::Fields::Reference(visitor, "_okButton", _okButton);
}

}  // namespace Game::UI::Views
