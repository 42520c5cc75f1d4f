// NewShopView.cpp -- the market panel's open and close and its named item buttons.
#include "ui/NewShopView.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "ui/NewShopItem.h"

namespace Game::UI::Views {

namespace {
// Shows and hides the market panel and gives each stand button a name of its own, such as
// GloveItemButtons[0].CashButton. Initialize builds the names once from the three lists,
// VisitControls walks the same lists and pairs button and name by position, and RoleOfButton reads
// the role back from the name's ending. The lists must be filled before Initialize, and their
// order must stay the same here, in Initialize and in VisitControls.
constexpr const char* ListNames[3] = {"WatchItemButtons", "GloveItemButtons", "ArrowItemButtons"};
}

void NewShopView::Initialize() {
    ViewBase::Initialize();
    if (!_controlNames.empty()) return;
    const std::vector<Models::NewShopItem*>* lists[3] = {&WatchItemButtons, &GloveItemButtons, &ArrowItemButtons};
    // Each item takes two names, cash first: three watch items fill 0 to 5, so
    // GloveItemButtons[0].RewardedButton is name 7.
    for (int l = 0; l < 3; ++l)
        for (size_t i = 0; i < lists[l]->size(); ++i)
            for (const char* button : {"CashButton", "RewardedButton"})
                _controlNames.push_back(std::string(ListNames[l]) + "[" + std::to_string(i) + "]." + button);
}

void NewShopView::Open(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Open(delay, timeScale, std::move(onComplete));
    GetNode().SetActive(true);
}

void NewShopView::Close(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Close(delay, timeScale, std::move(onComplete));
    GetNode().SetActive(false);
}

ButtonRole NewShopView::RoleOfButton(std::string_view element) const {
    if (element == "BackButton") return ButtonRole::Back;
    return element.ends_with(".RewardedButton") ? ButtonRole::Advert : ButtonRole::Plain;
}

void NewShopView::VisitControls(Engine::FieldVisitor& visitor) {
    VisitFields(visitor);
    const std::vector<Models::NewShopItem*>* lists[3] = {&WatchItemButtons, &GloveItemButtons, &ArrowItemButtons};
    size_t name = 0;
    for (int l = 0; l < 3; ++l)
        for (Models::NewShopItem* item : *lists[l])
            for (int b = 0; b < 2 && name < _controlNames.size(); ++b, ++name) {
                // A null item still uses up its two names; skipping it would shift every later
                // button to a wrong name.
                Engine::UI::Button* button = item ? (b == 0 ? item->CashButton : item->RewardedButton) : nullptr;
                // The names live in a member, so the pointer passed here outlasts the call.
                Engine::Fields::Reference(visitor, _controlNames[name].c_str(), button);
            }
}

void NewShopView::VisitFields(Engine::FieldVisitor& visitor) {
    ViewBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "BackButton", BackButton);
    Engine::Fields::ReferenceList(visitor, "WatchItemButtons", WatchItemButtons);
    Engine::Fields::ReferenceList(visitor, "GloveItemButtons", GloveItemButtons);
    Engine::Fields::ReferenceList(visitor, "ArrowItemButtons", ArrowItemButtons);
}

}  // namespace Game::UI::Views
