// NewCharacterUnlocked.cpp -- choosing the character, its stats, the timeline and the advert.
#include "ui/NewCharacterUnlocked.h"

#include <string>

#include "engine/di/Container.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hook/PlayerController.h"
#include "publisher/AdManager.h"
#include "startup/BNUtils.h"
#include "ui/GameView.h"
#include "ui/PopupSteps.h"
#include "ui/SpriteSwatch.h"
#include "ui/ViewAnimations.h"

namespace Game::UI::Views {

namespace {
// Presents the character that belongs to the current level id with its stats, and keeps the popup
// alone on screen until a button closes it. OpenPopup picks the index, activates that one model
// and calls Open, which hides the other views and runs the pop-in timeline; the stat bars are
// scaled afterwards. Both buttons lead to Close, which stops the timelines and shows again what
// _hidden lists. Initialize has to run before OpenPopup, because it records the bar widths and
// attaches the click handlers.
constexpr float AbilityDelay = 0.1f;
constexpr float PowerDelay = 0.2f;
constexpr float AccuracyDelay = 0.3f;
constexpr float FreeDelay = 0.4f;

float WidthOf(const Engine::UI::Image* image) {
    if (!image) return 0;
    const auto* rect = image->GetNode().GetComponent<Engine::UI::RectTransform>();
    return rect ? rect->Size().x : 0;
}
}  // namespace

int NewCharacterUnlocked::CharacterIndexFor(int levelId, int characterCount) {
    // Guards the modulo below against division by zero; OpenPopup takes -1 as nothing to present.
    if (characterCount <= 0) return -1;
    const int step = levelId / 5 - 1;
    // With 3 characters, level 10 gives step 1 and index 1, and level 20 gives step 3 and wraps to
    // 0. The added characterCount keeps ids below 5 in range: level 3 gives step -1, and (-1 + 3)
    // % 3 is 2.
    return ((step % characterCount) + characterCount) % characterCount;
}

void NewCharacterUnlocked::Installer(GameView* gameView, Controllers::PlayerController* playerController) {
    ViewBase::Installer(gameView);
    _playerController = playerController;
}

void NewCharacterUnlocked::Inject(Engine::Di::Container& container) {
    // The chest room has no player rig; the popup then hides only the other views.
    container.InjectAllowingMissing(*this, &NewCharacterUnlocked::Installer);
}

void NewCharacterUnlocked::Initialize() {
    ViewBase::Initialize();
    // The start value -1 marks a width not yet read. A later Initialize must not read it again,
    // since the bar may be scaled by then: 200 units cut to 60% would become a new full width of
    // 120.
    if (_powerBarWidth < 0) _powerBarWidth = WidthOf(_powerFillImage);
    if (_accuracyBarWidth < 0) _accuracyBarWidth = WidthOf(_accuracyFillImage);
    if (_controlsWired) return;
    // Keeps a repeated Initialize from adding second listeners, which would run FreeClicked twice
    // per tap, each call able to ask for an advert.
    _controlsWired = true;
    if (_noThanksButton) _noThanksButton->OnClick.AddListener([this] { NoThanksClicked(); }, this);
    if (_freeButton) _freeButton->OnClick.AddListener([this] { FreeClicked(); }, this);
}

void NewCharacterUnlocked::OpenPopup() {
    const int levelId = Helpers::BNUtils::GetLevelId();
    const int index = CharacterIndexFor(levelId, static_cast<int>(_normalCharacters.size()));
    if (index < 0) {
        Helpers::BNUtils::Log(*this, "_normalCharacters is empty: no character to present", this);
        return;
    }
    // Every model is switched, not just the new one, so an earlier presentation leaves no second
    // character on show. Null entries are skipped but still count towards the index.
    for (size_t i = 0; i < _normalCharacters.size(); ++i)
        if (_normalCharacters[i]) _normalCharacters[i]->SetActive(static_cast<int>(i) == index);
    if (_abilityPanel && levelId == 5) _abilityPanel->SetActive(false);
    if (levelId == 15) {
        if (_ropeIcon) Helpers::UI::SpriteSwatch::Apply(*_ropeIcon, _x3RopeIcon, false);
        if (_ropeIcon && _x3RopeIcon) _ropeIcon->SetIcon(_x3RopeIcon->GetIcon());
        if (_hookCountText) _hookCountText->SetText(TripleHookLabel);
    }
    Open(0, 1, nullptr);
    const int power = PowerFor(index), accuracy = AccuracyFor(index);
    if (_powerValueText) _powerValueText->SetText(std::to_string(power) + "%");
    if (_accuracyValueText) _accuracyValueText->SetText(std::to_string(accuracy) + "%");
    // For index 2 the power is 70, so a bar laid out 200 wide becomes 140. If Initialize has not
    // run, the width is still -1 and the bar stays as it is.
    SetBarWidth(_powerFillImage, _powerBarWidth, power);
    SetBarWidth(_accuracyFillImage, _accuracyBarWidth, accuracy);
}

void NewCharacterUnlocked::SetBarWidth(Engine::UI::Image* bar, float layoutWidth, int percent) {
    if (!bar || layoutWidth <= 0) return;
    if (auto* rect = bar->GetNode().GetComponent<Engine::UI::RectTransform>())
        rect->SetSizeWithCurrentAnchors(Engine::UI::RectTransform::Axis::Horizontal,
                                        layoutWidth * static_cast<float>(percent) / 100.0f);
}

void NewCharacterUnlocked::Open(float delay, float timeScale, std::function<void()> onComplete) {
    // The base gets no callback and onComplete is not kept, so a callback passed in here is not
    // run.
    ViewBase::Open(delay, timeScale, nullptr);
    (void)onComplete;
    PopupSteps::Shrink({_title, _powerPanel, _accuracyPanel, PopupSteps::NodeOf(_freeButton), _abilityPanel});
    _noThanksReveal.Kill();
    if (_noThanksButton && _noThanksText)
        _noThanksReveal = ViewAnimations::RevealNoThanks(*_noThanksButton, *_noThanksText, NoThanksFade);
    HideTheRest();
    GetNode().SetActive(true);

    _sequence.Kill();
    _sequence = Engine::Tweens::CreateSequence();
    PopupSteps::InsertPopIns(_sequence, {{_title, 0},
                                         {_abilityPanel, AbilityDelay},
                                         {_powerPanel, PowerDelay},
                                         {_accuracyPanel, AccuracyDelay},
                                         {PopupSteps::NodeOf(_freeButton), FreeDelay}});
    _sequence.SetLink(*this);
}

void NewCharacterUnlocked::Close(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Close(delay, timeScale, nullptr);
    (void)onComplete;
    _sequence.Kill();
    _noThanksReveal.Kill();
    GetNode().SetActive(false);
    ShowTheRest();
}

void NewCharacterUnlocked::HideTheRest() {
    if (!_hidden.empty()) return;  // already alone
    // The other views share the layout's root with this popup: hiding them one by one hides the
    // screens and popups, as hiding the whole layout would, while this popup stays.
    if (GameView* gameView = GetGameView()) {
        Engine::Node& layout = gameView->GetNode();
        for (size_t i = 0; i < layout.ChildCount(); ++i) {
            Engine::Node* child = layout.Child(i);
            // Views that are already inactive stay out of _hidden; listing one would make Close
            // open a screen that was not showing before.
            if (child == &GetNode() || !child->ActiveSelf()) continue;
            child->SetActive(false);
            _hidden.emplace_back(child);
        }
    }
    // The rig gets the same test as the views, so one that was inactive before stays inactive
    // after Close.
    if (_playerController && _playerController->GetNode().ActiveSelf()) {
        _playerController->GetNode().SetActive(false);
        _hidden.emplace_back(&_playerController->GetNode());
    }
}

void NewCharacterUnlocked::ShowTheRest() {
    // The references are weak because a view can be destroyed while the popup shows; such an entry
    // is skipped.
    for (const Engine::Weak<Engine::Node>& node : _hidden)
        if (node) node->SetActive(true);
    // An empty list is what lets HideTheRest work again at the next open.
    _hidden.clear();
}

void NewCharacterUnlocked::NoThanksClicked() {
    if (IsOpen) Close(0, 1, nullptr);
}

void NewCharacterUnlocked::FreeClicked() {
    if (!IsOpen) return;
    Publisher::AdManager& ads = Publisher::AdManager::Instance();
    if (!ads.IsRewardedAdAvailable()) return;
    // The advert reports back later, when the popup may be destroyed or already closed; the weak
    // reference and the IsOpen test cover both.
    const Engine::Weak<NewCharacterUnlocked> self(this);
    ads.ShowRewardedAd(Placement, [self](bool rewarded) {
        if (rewarded && self && self->IsOpen) self->Close(0, 1, nullptr);
    });
}

void NewCharacterUnlocked::VisitFields(Engine::FieldVisitor& visitor) {
    ViewBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_title", _title);
    Engine::Fields::Reference(visitor, "_abilityPanel", _abilityPanel);
    Engine::Fields::Reference(visitor, "_powerPanel", _powerPanel);
    Engine::Fields::Reference(visitor, "_accuracyPanel", _accuracyPanel);
    Engine::Fields::Reference(visitor, "_freeButton", _freeButton);
    Engine::Fields::Reference(visitor, "_noThanksButton", _noThanksButton);
    Engine::Fields::Reference(visitor, "_noThanksText", _noThanksText);
    Engine::Fields::Reference(visitor, "_ropeIcon", _ropeIcon);
    Engine::Fields::Reference(visitor, "_hookCountText", _hookCountText);
    Engine::Fields::Reference(visitor, "_powerValueText", _powerValueText);
    Engine::Fields::Reference(visitor, "_accuracyValueText", _accuracyValueText);
    Engine::Fields::Reference(visitor, "_powerFillImage", _powerFillImage);
    Engine::Fields::Reference(visitor, "_accuracyFillImage", _accuracyFillImage);
    Engine::Fields::Reference(visitor, "_x3RopeIcon", _x3RopeIcon);
    Engine::Fields::ReferenceList(visitor, "_normalCharacters", _normalCharacters);
}

}  // namespace Game::UI::Views
