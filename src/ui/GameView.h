// GameView.h -- the registry of a play scene's views: lookup by type, open, close, notifications.
#pragma once

#include <functional>
#include <map>
#include <typeinfo>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "ui/ViewBase.h"
#include "ui/ViewType.h"

namespace Game::UI {

/// One per play scene, bound as a singleton. `_allViews` is the layout's ordered list of views: where
/// two views share a type, the earlier one wins every lookup. Views destroyed before the scene ends are
/// skipped from then on.
class GameView : public Engine::Component {
public:
    /// Run by a view's Close (at the start of its closing) and Open, per view type. Rebuilt empty by
    /// Initialize; registrations then accumulate for the life of the scene.
    std::map<ViewType, Engine::Event> OnPopupClosed;
    std::map<ViewType, Engine::Event> OnPopupOpened;

    /// Once per play scene, after the level is loaded and before any view is shown: keeps only the key
    /// counter of the active interface variant ("ui_v0" group 1: the main one), empties the
    /// notification maps and initializes every view in list order (all hidden, controls wired).
    void Initialize();

    /// The first view whose class is exactly T and whose type is `type`; nullptr when none.
    template <class T>
    T* GetView(ViewType type) const {
        static_assert(std::is_base_of_v<Views::ViewBase, T>, "GetView looks up views");
        return dynamic_cast<T*>(FindExact(type, typeid(T)));
    }

    /// Open / Close on the first view of `panelType`, whatever its class. A type no view carries logs
    /// "View not exist! - <type>" and changes nothing; `onComplete` is then never called.
    void ShowPanel(ViewType panelType, float delay, float timeScale, std::function<void()> onComplete);
    void ClosePanel(ViewType panelType, float delay, float timeScale, std::function<void()> onComplete);

    /// Whether some live view carries `type`. False also logs "View not exist! - <type>": callers ask
    /// before they change anything for a view that may not be in the layout.
    bool RequireView(ViewType type) const;

    /// Appends to OnPopupClosed[type]. With an `owner`, the callback is dropped once the owner is gone.
    void AddHideCallback(ViewType type, std::function<void()> callback, const Engine::Object* owner = nullptr);

    /// True when more than one view is open: the menu or the in-game display is always open under a
    /// popup, so one open view means no popup.
    bool IsAnyPopupOpen() const;

    /// The length of the list, destroyed views included (ViewAt gives nullptr for them).
    size_t ViewCount() const { return _allViews.size(); }
    /// The view at `index`, nullptr when it has been destroyed.
    Views::ViewBase* ViewAt(size_t index) const;

    /// Called by ViewBase::Open / Close.
    void RaisePopupOpened(ViewType type) { Raise(OnPopupOpened, type); }
    void RaisePopupClosed(ViewType type) { Raise(OnPopupClosed, type); }

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Views::ViewBase* FindByType(ViewType type) const;
    Views::ViewBase* FindExact(ViewType type, const std::type_info& viewClass) const;
    static void Raise(std::map<ViewType, Engine::Event>& notifications, ViewType type);
    void Remove(const Views::ViewBase* view);
    /// Forgets views destroyed since Initialize, so the list never hands out a freed view.
    void DropDestroyedViews();

    std::vector<Views::ViewBase*> _allViews;
    /// Parallel to `_allViews` once Initialize has run: tells a destroyed view from a live one.
    std::vector<Engine::Weak<Views::ViewBase>> _liveViews;
    // Both key counters (KeyView in the layouts); typed as views, since only their identity is used
    // here and any view may stand in for a counter.
    Views::ViewBase* _abKeyView = nullptr;
    Views::ViewBase* _mainKeyView = nullptr;
};

}  // namespace Game::UI
