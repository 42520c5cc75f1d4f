// MainMenuBase.cpp -- the menu's opening and closing timelines and its shared controls.
#include "ui/MainMenuBase.h"

#include <algorithm>
#include <string>

#include "engine/di/Container.h"
#include "engine/scene/Fields.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "levels/LevelManager.h"
#include "startup/BNUtils.h"
#include "startup/UserDataManager.h"
#include "ui/GameView.h"
#include "ui/UIEvents.h"
#include "ui/ViewAnimations.h"

namespace Game::UI::Views {

namespace {
// Start delays of the shared controls, in seconds at time scale 1.
constexpr float SettingsOpenDelay = 0.0f;
constexpr float CustomizeOpenDelay = 0.1f;
// The last shared control to appear, so it sets the length of the shared opening: 0.25 plus a pop
// of 0.2 gives 0.45 s at time scale 1.
constexpr float TapAreaOpenDelay = 0.25f;
constexpr float SettingsCloseDelay = 0.0f;
// Closing is not the opening reversed: the tap area goes before customize, although it came in
// after it.
constexpr float TapAreaCloseDelay = 0.1f;
constexpr float CustomizeCloseDelay = 0.2f;
// The customize screen follows a close that runs twice as fast.
constexpr float CustomizeCloseTimeScale = 0.5f;

// May return null for a control the layout lacks; Initialize drops such entries from the list.
Engine::Node* NodeOf(Engine::Component* component) { return component ? &component->GetNode() : nullptr; }
}  // namespace

void MainMenuBase::Installer(GameView* gameView, Managers::LevelManager* levelManager,
                             User::UserDataManager* userDataManager) {
    ViewBase::Installer(gameView);
    _levelManager = levelManager;
    _userDataManager = userDataManager;
}

// MainMenu does not override this, so it too gets its collaborators through this Installer.
void MainMenuBase::Inject(Engine::Di::Container& container) { container.Inject(*this, &MainMenuBase::Installer); }

void MainMenuBase::Initialize() {
    ShowLevelId();
    ViewBase::Initialize();
    // A repeated call would not only double the listeners but also list the elements twice,
    // putting two tweens on each node.
    if (_controlsWired) return;
    _controlsWired = true;

    // The level starts on the press itself, not on a release or a click.
    if (_tapToStartButton) _tapToStartButton->OnPointerDownEvent.Subscribe([this] { TapToStartButtonClick(); }, this);
    if (_customizeButton) _customizeButton->OnClick.AddListener([this] { CustomizeButtonClicked(); }, this);
    if (_settingsButton) _settingsButton->OnClick.AddListener([this] { SettingsButtonClicked(); }, this);

    // The position in the list does not set the order on screen; the delays stored in each entry
    // do.
    _elements.push_back({NodeOf(_customizeButton), CustomizeOpenDelay, CustomizeCloseDelay});
    _elements.push_back({NodeOf(_tapToStartButton), TapAreaOpenDelay, TapAreaCloseDelay});
    _elements.push_back({NodeOf(_settingsButton), SettingsOpenDelay, SettingsCloseDelay});
    InitializeVariant(_elements);
    // Runs after InitializeVariant so that the variant's empty entries go too. Nodes destroyed
    // later are caught by the null tests in Open and Close.
    std::erase_if(_elements, [](const AnimatedElement& e) { return !e.Element; });
}

void MainMenuBase::Open(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Open(delay, timeScale, nullptr);
    // A closing still in progress would animate the same nodes, and its completion could start the
    // level while the menu is opening.
    _animation.Kill();

    // The key counter shows only while a level is played. By type: after GameView::Initialize only the
    // counter of the active layout carries KeyView, and a layout without one logs instead of failing.
    if (GameView* gameView = GetGameView()) gameView->ClosePanel(UI::ViewType::KeyView, 0, 1, nullptr);
    if (Engine::Node* coins = CoinDisplay()) coins->SetParent(&GetNode());
    // The level id may have changed since Initialize wrote the heading, so it is written again on
    // each opening.
    ShowLevelId();

    // Scaled to 0 before the menu is activated; otherwise the controls would stand at full size
    // during `delay` and then jump to nothing.
    for (const AnimatedElement& element : _elements)
        if (Engine::Node* node = element.Element.Get()) node->SetLocalScale({0, 0, 0});
    SetControlsEnabled(false);
    GetNode().SetActive(true);

    _animation = Engine::Tweens::CreateSequence();
    for (const AnimatedElement& element : _elements)
        if (Engine::Node* node = element.Element.Get())
            _animation.Insert(element.OpenDelay * timeScale, ViewAnimations::PopIn(*node, timeScale));
    const Engine::Weak<MainMenuBase> self(this);
    // The controls become usable just before `onComplete` runs, so the callback may rely on them.
    // If the menu is gone, neither happens.
    _animation.SetDelay(delay).SetLink(*this).OnComplete([self, onComplete = std::move(onComplete)] {
        if (!self) return;
        self->SetControlsEnabled(true);
        if (onComplete) onComplete();
    });
}

void MainMenuBase::Close(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Close(delay, timeScale, nullptr);
    _animation.Kill();

    _animation = Engine::Tweens::CreateSequence();
    for (const AnimatedElement& element : _elements)
        if (Engine::Node* node = element.Element.Get())
            _animation.Insert(element.CloseDelay * timeScale, ViewAnimations::PopOut(*node, timeScale));
    // Disabled at once, not after `delay`: another press would call Close again, kill this
    // timeline and lose its `onComplete`.
    if (_tapToStartButton) _tapToStartButton->SetEnabled(false);
    if (_customizeButton) _customizeButton->SetInteractable(false);

    const Engine::Weak<MainMenuBase> self(this);
    _animation.SetDelay(delay).SetLink(*this).OnComplete([self, onComplete = std::move(onComplete)] {
        if (self && onComplete) onComplete();
    });
}

void MainMenuBase::TapToStartButtonClick() {
    const Engine::Weak<MainMenuBase> self(this);
    Close(0, 1, [self] {
        if (!self) return;
        if (GameView* gameView = self->GetGameView()) gameView->ShowPanel(UI::ViewType::KeyView, 0, 1, nullptr);
        if (self->_levelManager) self->_levelManager->StartLevel();
    });
}

// At time scale 0.5 the customize button starts to shrink at 0.1 instead of 0.2 and takes half as
// long.
void MainMenuBase::CustomizeButtonClicked() { LeaveFor(UI::ViewType::Customize, CustomizeCloseTimeScale); }

void MainMenuBase::SettingsButtonClicked() { OpenOver(UI::ViewType::Settings); }

// Changes the list only; a timeline already built keeps its tween for the node. MainMenu calls
// this before it shrinks the used magnet itself. Pass a live node: null would match entries whose
// node is gone.
void MainMenuBase::StopAnimating(const Engine::Node* element) {
    std::erase_if(_elements, [element](const AnimatedElement& e) { return e.Element.Get() == element; });
}

void MainMenuBase::ShowLevelId() {
    if (_levelIdText) _levelIdText->SetText("LEVEL " + std::to_string(Helpers::BNUtils::GetLevelId()));
}

// Covers the shared controls alone; one added by a variant must be switched by that variant.
void MainMenuBase::SetControlsEnabled(bool enabled) {
    if (_tapToStartButton) _tapToStartButton->SetEnabled(enabled);
    if (_settingsButton) _settingsButton->SetInteractable(enabled);
    if (_customizeButton) _customizeButton->SetInteractable(enabled);
}

// "_tapToStartButton" is also the text RoleOfButton compares to find the start control, so rename
// both together.
void MainMenuBase::VisitFields(Engine::FieldVisitor& visitor) {
    ViewBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_levelIdText", _levelIdText);
    Engine::Fields::Reference(visitor, "_tapToStartButton", _tapToStartButton);
    Engine::Fields::Reference(visitor, "_customizeButton", _customizeButton);
    Engine::Fields::Reference(visitor, "_settingsButton", _settingsButton);
}

}  // namespace Game::UI::Views
