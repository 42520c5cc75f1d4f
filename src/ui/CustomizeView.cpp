// CustomizeView.cpp -- the customize screen's tabs, grids, choices, camera and slide.
#include "ui/CustomizeView.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/camera/VirtualCamera.h"
#include "engine/di/Container.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "hook/ArrowSkinController.h"
#include "hook/GloveSkinController.h"
#include "hook/HookBehaviour.h"
#include "hook/PlayerController.h"
#include "publisher/Analytics.h"
#include "startup/ConstValues.h"
#include "startup/UserDataManager.h"
#include "ui/CustomizeButton.h"
#include "ui/CustomizeTapButton.h"
#include "ui/GameView.h"
#include "ui/ShopView.h"
#include "ui/SkinThumbnails.h"
#include "ui/ViewAnimations.h"

namespace Game::UI::Views {

namespace {
// Fills three grids of skin cells from the player's saved ownership, and moves the panel, the
// camera and the player as the screen opens and closes. Initialize looks up the shop's watch list
// and wires the buttons; a tab click rebuilds that tab's grid and then marks the tab; a cell click
// applies a choice and rebuilds the same grid. Watches come from the shop view's list, ropes and
// gloves from their skin controllers, so Installer has to run before Initialize. Open and Close
// share one slide tween, and each stops the one before it.
template <class T>
bool Contains(const std::optional<std::vector<T>>& list, const T& value) {
    // An absent list counts as owning nothing, so the cells checked against it show as not owned.
    return list && std::find(list->begin(), list->end(), value) != list->end();
}
const Engine::Vector3 RaisedEuler{-40, 0, 0};
}  // namespace

// Keeps plain pointers that may be null. The methods here test them before dereferencing, so a
// missing controller only leaves its grid or pose untouched.
void CustomizeView::Installer(GameView* gameView, Controllers::PlayerController* playerController,
                              User::UserDataManager* userDataManager,
                              Game::Models::GloveSkinController* gloveSkinController,
                              Game::Models::ArrowSkinController* arrowSkinController,
                              Hook::HookBehaviour* hookBehaviour) {
    ViewBase::Installer(gameView);
    _playerController = playerController;
    _userDataManager = userDataManager;
    _gloveSkinController = gloveSkinController;
    _arrowSkinController = arrowSkinController;
    _hookBehaviour = hookBehaviour;
}

void CustomizeView::Inject(Engine::Di::Container& container) {
    container.InjectAllowingMissing(*this, &CustomizeView::Installer);
}

// The base setup and the thumbnail request repeat on every call; everything after the _wired check
// runs once, so listeners and cell names are not doubled.
void CustomizeView::Initialize() {
    GameView* gameView = GetGameView();
    // The lookup wants the exact class as well as the type. Without a match the watch list stays
    // null and the watch grid hides its cells.
    _shopView = gameView ? gameView->GetView<ShopView>(UI::ViewType::Shop) : nullptr;
    ViewBase::Initialize();
    // This is the address of the shop's list, not a copy: the grid sees later changes to it, and
    // the pointer is usable only while that list lives.
    _allDatas = _shopView ? &_shopView->GetWatchDatas() : nullptr;
    // The cells show pictures of the models: rendered once per run, the first time a scene starts.
    if (auto* render = GetWorld().FindSystem<Engine::RenderSystem>()) {
        Engine::Di::Container* container = GetScene() ? GetScene()->GetContainer() : nullptr;
        Models::SkinThumbnails::RequestAll(render->GetThumbnails(),
                                           container ? container->TryResolve<Engine::SceneLoader>() : nullptr,
                                           GetNode(), _gloveSkinController, _arrowSkinController, _allDatas);
    }
    if (_wired) return;
    _wired = true;
    if (_closeButton)
        _closeButton->OnClick.AddListener(
            [this] {
                // The action runs when the slide has ended, and this view may be gone by then, so
                // it holds a weak handle instead of relying on the captured this.
                const Engine::Weak<CustomizeView> self(this);
                Close(0, 1, [self] {
                    GameView* view = self ? self->GetGameView() : nullptr;
                    if (!view) return;
                    // Back to the menu the player came from: the one of the player's layout.
                    const bool mainLayout = Publisher::Analytics::GetGroupForABTest(ConstValues::UIAb) == 1;
                    // Close runs its completion before it hides the node, so the menu opens while
                    // this view is still active.
                    view->ShowPanel(mainLayout ? UI::ViewType::Main : UI::ViewType::MainMenu_AB, 0, 1, nullptr);
                });
            },
            this);
    if (_watchButton) _watchButton->Initialize([this] { WatchTapClicked(); });
    if (_ropeButton) _ropeButton->Initialize([this] { RopeTapClicked(); });
    if (_gloveButton) _gloveButton->Initialize([this] { GloveTapClicked(); });
    const char* prefixes[3] = {"_watchCustomizeButtons", "_ropeCustomizeButtons", "_gloveCustomizeButtons"};
    const std::vector<Models::CustomizeButton*>* grids[3] = {&_watchCustomizeButtons, &_ropeCustomizeButtons,
                                                             &_gloveCustomizeButtons};
    // The names are stored because VisitControls hands out their character pointers. The third
    // glove cell, for example, becomes "_gloveCustomizeButtons[2]".
    for (int g = 0; g < 3; ++g)
        for (size_t i = 0; i < grids[g]->size(); ++i)
            _cellNames[g].push_back(std::string(prefixes[g]) + "[" + std::to_string(i) + "]");
}

// Tabs missing from the layout are skipped. A null argument matches no tab and would disable them
// all.
void CustomizeView::ShowTab(Models::CustomizeTapButton* shown) {
    for (Models::CustomizeTapButton* tab : {_watchButton, _ropeButton, _gloveButton})
        if (tab) {
            if (tab == shown) tab->Enable();
            else tab->Disable();
        }
}

// The tab is marked even when the grid build returned early for lack of player data.
void CustomizeView::WatchTapClicked() {
    InitializeWatchButtons();
    ShowTab(_watchButton);
}

void CustomizeView::RopeTapClicked() {
    InitializeArrowButtons();
    ShowTab(_ropeButton);
}

void CustomizeView::GloveTapClicked() {
    InitializeGloveButtons();
    ShowTab(_gloveButton);
}

// Cell i shows list entry i. With 9 cells and 6 watches, cells 0 to 5 are filled and 6 to 8 are
// hidden; watches beyond the last cell are not shown.
void CustomizeView::InitializeWatchButtons() {
    if (!_userDataManager) return;
    const User::UserData& data = _userDataManager->UserData();
    const size_t count = _allDatas ? _allDatas->size() : 0;
    for (size_t i = 0; i < _watchCustomizeButtons.size(); ++i) {
        Models::CustomizeButton* cell = _watchCustomizeButtons[i];
        if (!cell) continue;
        if (i >= count) {
            cell->GetNode().SetActive(false);
            continue;
        }
        const Game::Models::Shop::WatchData& watch = (*_allDatas)[i];
        const bool owned = Contains(data.OwnedWatchIds, watch.Id);
        cell->Initialize(watch.Sprite, owned, data.CurrentWatch == watch.Id);
        const int id = watch.Id;
        // Ownership is captured when the grid is built, so a watch bought later can be chosen here
        // only after a rebuild, which Open and the tab click both do. Unlike the other two grids,
        // a tap on the watch already worn applies and saves it again.
        cell->OnClickEvent([this, id, owned] {
            if (owned) ChooseWatch(id);
        });
    }
}

void CustomizeView::ChooseWatch(int id) {
    if (!_userDataManager || !_allDatas) return;
    // All models are hidden before the chosen one is shown. In a single pass, a later entry
    // sharing the chosen entry's object would switch it off again.
    for (auto& watch : *_allDatas)
        if (Engine::Node* object = watch.WatchObject.Get()) object->SetActive(false);
    for (auto& watch : *_allDatas)
        if (watch.Id == id)
            if (Engine::Node* object = watch.WatchObject.Get()) object->SetActive(true);
    // The new id has to be stored before the rebuild, which reads CurrentWatch to decide which
    // cell is selected.
    _userDataManager->UserData().CurrentWatch = id;
    _userDataManager->Save();
    InitializeWatchButtons();
}

// Without player data or the glove controller the cells stay as they were; with an empty glove
// list they are all hidden.
void CustomizeView::InitializeGloveButtons() {
    if (!_userDataManager || !_gloveSkinController) return;
    const User::UserData& data = _userDataManager->UserData();
    const auto& gloves = _gloveSkinController->GetGloveData();
    for (size_t i = 0; i < _gloveCustomizeButtons.size(); ++i) {
        Models::CustomizeButton* cell = _gloveCustomizeButtons[i];
        if (!cell) continue;
        if (i >= gloves.size()) {
            cell->GetNode().SetActive(false);
            continue;
        }
        const Game::Models::GloveData& glove = gloves[i];
        const bool owned = Contains(data.OwnedGloveIds, glove.Id);
        const bool selected = data.CurrentGlove == glove.Id;
        cell->Initialize(glove.Render, owned, selected);
        // The handler keeps the index, not a reference to the glove, and fetches the list again on
        // the click. If the list has become shorter than the index, no glove is set. Taps on a
        // glove not owned or already selected are ignored.
        cell->OnClickEvent([this, i, owned, selected] {
            if (!owned || selected || !_gloveSkinController) return;
            auto& list = _gloveSkinController->GetGloveData();
            if (i < list.size()) _gloveSkinController->SetGlove(list[i]);
            // Nothing is written to the player's data here: the rebuild marks whatever
            // CurrentGlove holds after SetGlove.
            InitializeGloveButtons();
        });
    }
}

// Fills the rope tab: its cells show the arrow skins, matched by index as in the other grids.
void CustomizeView::InitializeArrowButtons() {
    if (!_userDataManager || !_arrowSkinController) return;
    const User::UserData& data = _userDataManager->UserData();
    const auto& arrows = _arrowSkinController->ArrowDatas;
    for (size_t i = 0; i < _ropeCustomizeButtons.size(); ++i) {
        Models::CustomizeButton* cell = _ropeCustomizeButtons[i];
        if (!cell) continue;
        if (i >= arrows.size()) {
            cell->GetNode().SetActive(false);
            continue;
        }
        const Game::Models::ArrowData& arrow = arrows[i];
        const bool owned = Contains(data.OwnedArrowIds, arrow.Id);
        const bool selected = data.CurrentArrow == arrow.Id;
        cell->Initialize(arrow.Sprite, owned, selected);
        // Follows the glove handler: index checked again on the click, and the selection read back
        // from CurrentArrow in the rebuild.
        cell->OnClickEvent([this, i, owned, selected] {
            if (!owned || selected || !_arrowSkinController) return;
            auto& list = _arrowSkinController->ArrowDatas;
            if (i < list.size()) _arrowSkinController->SetArrow(list[i]);
            InitializeArrowButtons();
        });
    }
}

// Searched for on each call, not cached. No player, no node at the path or no camera on it gives
// null, and Open and Close then skip the priority change.
Engine::VirtualCamera* CustomizeView::Camera() const {
    Engine::Node* node = _playerController ? _playerController->GetNode().Find(_cameraPath) : nullptr;
    return node ? node->GetComponent<Engine::VirtualCamera>() : nullptr;
}

void CustomizeView::Open(float delay, float timeScale, std::function<void()> onComplete) {
    // The base gets no callback because the slide at the end carries it.
    ViewBase::Open(delay, timeScale, nullptr);
    InitializeWatchButtons();
    ShowTab(_watchButton);
    if (Engine::VirtualCamera* camera = Camera()) camera->SetPriority(CameraPriority);
    if (_playerController) {
        Engine::DOLocalRotate(_playerController->GetNode(), RaisedEuler, TurnDuration);
        _playerController->MarketPoseAnim(true);
    }
    GetNode().SetActive(true);
    // A closing slide still under way would end by hiding the node just shown, so it is stopped
    // first.
    _slide.Kill();
    _slide = ViewAnimations::SlidePanel(_interactionArea, true, HiddenOffset, SlideDuration, std::move(onComplete));
}

void CustomizeView::Close(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Close(delay, timeScale, nullptr);
    if (_playerController) {
        Engine::DOLocalRotate(_playerController->GetNode(), {0, 0, 0}, TurnDuration);
        _playerController->HandIdleAnimation(true);
    }
    if (Engine::VirtualCamera* camera = Camera()) camera->SetPriority(0);
    _slide.Kill();
    const Engine::Weak<CustomizeView> self(this);
    // The callback runs first and may destroy this view, so the weak handle is resolved only after
    // it, just before hiding.
    auto finish = [self, onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
        if (CustomizeView* view = self.Get()) view->GetNode().SetActive(false);
    };
    _slide = ViewAnimations::SlidePanel(_interactionArea, false, HiddenOffset, SlideDuration, std::move(finish));
}

void CustomizeView::VisitControls(Engine::FieldVisitor& visitor) {
    VisitFields(visitor);
    std::vector<Models::CustomizeButton*>* grids[3] = {&_watchCustomizeButtons, &_ropeCustomizeButtons,
                                                       &_gloveCustomizeButtons};
    for (int g = 0; g < 3; ++g)
        for (size_t i = 0; i < _cellNames[g].size() && i < grids[g]->size(); ++i) {
            Engine::UI::Button* button = (*grids[g])[i] ? (*grids[g])[i]->GetButton() : nullptr;
            Engine::Fields::Reference(visitor, _cellNames[g][i].c_str(), button);
        }
    // The tabs are pressed through their own buttons.
    const std::pair<const char*, Models::CustomizeTapButton*> tabs[] = {
        {"_watchButton", _watchButton}, {"_ropeButton", _ropeButton}, {"_gloveButton", _gloveButton}};
    // VisitFields has already passed these names with the tab components; here the same names
    // stand for the Button on each tab's node.
    for (const auto& [name, tab] : tabs) {
        Engine::UI::Button* button = tab ? tab->GetNode().GetComponent<Engine::UI::Button>() : nullptr;
        Engine::Fields::Reference(visitor, name, button);
    }
}

// Covers the fields set by the layout. Runtime state such as the watch list, the cell names and
// the slide is left out.
void CustomizeView::VisitFields(Engine::FieldVisitor& visitor) {
    ViewBase::VisitFields(visitor);
    visitor.Visit("_cameraPath", _cameraPath);
    Engine::Fields::Reference(visitor, "_closeButton", _closeButton);
    Engine::Fields::ReferenceList(visitor, "_watchCustomizeButtons", _watchCustomizeButtons);
    Engine::Fields::ReferenceList(visitor, "_ropeCustomizeButtons", _ropeCustomizeButtons);
    Engine::Fields::ReferenceList(visitor, "_gloveCustomizeButtons", _gloveCustomizeButtons);
    Engine::Fields::Reference(visitor, "_interactionArea", _interactionArea);
    Engine::Fields::Reference(visitor, "_watchButton", _watchButton);
    Engine::Fields::Reference(visitor, "_ropeButton", _ropeButton);
    Engine::Fields::Reference(visitor, "_gloveButton", _gloveButton);
}

}  // namespace Game::UI::Views
