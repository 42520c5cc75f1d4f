// GameView.cpp -- view lookup, open/close by type, the key-counter choice and the notifications.
#include "ui/GameView.h"

#include <algorithm>
#include <string>

#include "engine/scene/Fields.h"
#include "publisher/Analytics.h"
#include "startup/BNUtils.h"
#include "startup/ConstValues.h"

namespace Game::UI {

using Views::ViewBase;

// Keeps the layout's ordered list of views and routes open, close and notification calls to them
// by type. Initialize drops the unused key counter and the null entries, takes a weak handle to
// each remaining view and then initializes them. From then on _allViews gives the order and
// _liveViews, index for index, tells which entries still exist, so both lists have to change
// together. Lookups by type go through ViewAt, which turns a destroyed view into null.
void GameView::Initialize() {
    // Both key counters carry the KeyView type; keeping one makes lookups by type find the right one.
    const bool mainLayout = Publisher::Analytics::GetGroupForABTest(ConstValues::UIAb) == 1;
    Remove(mainLayout ? _abKeyView : _mainKeyView);

    if (std::erase(_allViews, nullptr) > 0)
        Helpers::BNUtils::Log(*this, "_allViews has empty entries; they were dropped", this);
    // Taken after the null entries are gone, so the two lists match in length and index.
    _liveViews.assign(_allViews.begin(), _allViews.end());

    // Emptied before the views initialize, so callbacks they register while doing so are kept.
    OnPopupClosed.clear();
    OnPopupOpened.clear();

    for (size_t i = 0; i < _allViews.size(); ++i)
        if (ViewBase* view = ViewAt(i)) view->Initialize();
}

void GameView::ShowPanel(ViewType panelType, float delay, float timeScale, std::function<void()> onComplete) {
    if (!RequireView(panelType)) return;
    FindByType(panelType)->Open(delay, timeScale, std::move(onComplete));
}

void GameView::ClosePanel(ViewType panelType, float delay, float timeScale, std::function<void()> onComplete) {
    if (!RequireView(panelType)) return;
    FindByType(panelType)->Close(delay, timeScale, std::move(onComplete));
}

bool GameView::RequireView(ViewType type) const {
    if (FindByType(type)) return true;
    Helpers::BNUtils::Log(*this, std::string("View not exist! - ") + ViewTypeName(type), this);
    return false;
}

void GameView::AddHideCallback(ViewType type, std::function<void()> callback, const Engine::Object* owner) {
    OnPopupClosed[type].Subscribe(std::move(callback), owner);
}

bool GameView::IsAnyPopupOpen() const {
    int open = 0;
    for (size_t i = 0; i < _allViews.size(); ++i)
        if (const ViewBase* view = ViewAt(i); view && view->IsOpen) ++open;
    return open > 1;
}

ViewBase* GameView::ViewAt(size_t index) const {
    if (index >= _allViews.size()) return nullptr;
    // Before Initialize the list is as loaded and nothing can have been destroyed yet.
    if (_liveViews.size() != _allViews.size()) return _allViews[index];
    return _liveViews[index].Get();
}

ViewBase* GameView::FindByType(ViewType type) const {
    for (size_t i = 0; i < _allViews.size(); ++i)
        if (ViewBase* view = ViewAt(i); view && view->ViewType == type) return view;
    return nullptr;
}

// Compares the dynamic class exactly: a view of a class derived from the requested one is passed
// over and the search goes on.
ViewBase* GameView::FindExact(ViewType type, const std::type_info& viewClass) const {
    for (size_t i = 0; i < _allViews.size(); ++i)
        if (ViewBase* view = ViewAt(i); view && view->ViewType == type && typeid(*view) == viewClass) return view;
    return nullptr;
}

void GameView::Raise(std::map<ViewType, Engine::Event>& notifications, ViewType type) {
    // Uses find because indexing the map would add an empty entry for each type raised.
    const auto found = notifications.find(type);
    if (found != notifications.end() && found->second.Count() > 0) found->second.Invoke();
}

void GameView::Remove(const ViewBase* view) {
    if (!view) return;
    const auto found = std::find(_allViews.begin(), _allViews.end(), view);
    if (found == _allViews.end()) return;
    // The offset is worked out before _allViews is erased from, since that invalidates the
    // iterator.
    if (_liveViews.size() == _allViews.size()) _liveViews.erase(_liveViews.begin() + (found - _allViews.begin()));
    _allViews.erase(found);
}

void GameView::DropDestroyedViews() {
    if (_liveViews.size() != _allViews.size()) return;
    // Runs backwards so that an erase does not shift entries still to be checked: with 1 and 3
    // destroyed, 3 goes first and 1 keeps its index.
    for (size_t i = _allViews.size(); i-- > 0;)
        if (!_liveViews[i]) {
            _allViews.erase(_allViews.begin() + static_cast<std::ptrdiff_t>(i));
            _liveViews.erase(_liveViews.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

void GameView::VisitFields(Engine::FieldVisitor& visitor) {
    // A state dump reads every listed view; none of them may be a freed one.
    DropDestroyedViews();
    Engine::Fields::ReferenceList(visitor, "_allViews", _allViews);
    Engine::Fields::Reference(visitor, "_abKeyView", _abKeyView);
    Engine::Fields::Reference(visitor, "_mainKeyView", _mainKeyView);
}

}  // namespace Game::UI
