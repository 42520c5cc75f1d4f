// ViewButtons.cpp -- finds a view's pressable controls through its field list.
#include "ui/ViewButtons.h"

#include <string>
#include <typeinfo>

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIEvents.h"
#include "ui/ViewBase.h"

namespace Game::UI::Views {

namespace {

// A press lands on it only when its rectangle has some size (a control popping in starts at scale 0).
bool Shown(const Engine::Node& node) {
    if (!node.ActiveInHierarchy()) return false;
    const auto* rect = node.GetComponent<Engine::UI::RectTransform>();
    if (!rect) return false;
    const Engine::UI::Rectangle area = rect->ScreenRect();
    return area.width > 0 && area.height > 0;
}

bool WouldAct(const Engine::Node& node, const std::type_info& type) {
    if (type == typeid(Engine::UI::Button)) {
        const auto* button = node.GetComponent<Engine::UI::Button>();
        return button && button->IsInteractable();
    }
    const auto* area = node.GetComponent<Helpers::UI::UIEvents>();
    return area && area->IsActiveAndEnabled();
}

/// Reads only the reference fields that point at a button or a tap area.
class ControlCollector final : public Engine::SkippingFieldVisitor {
public:
    ControlCollector(const ViewBase& view, std::vector<ViewButton>& out) : _view(view), _out(out) {}

    /// A list of controls (a rating's stars) gives one entry per element: "_starButtons[2]".
    void VisitReferenceList(const char* name, const Engine::ReferenceListField& field) override {
        if (field.Type != typeid(Engine::UI::Button)) return;
        const size_t count = field.Count(field.Slot);
        for (size_t i = 0; i < count; ++i) {
            const Engine::Node* node = field.At(field.Slot, i);
            if (!node || !Shown(*node) || !WouldAct(*node, field.Type)) continue;
            std::string element = std::string(name) + "[" + std::to_string(i) + "]";
            const ButtonRole role = _view.RoleOfButton(element);
            _out.push_back(ViewButton{std::move(element), role, node});
        }
    }

    void VisitReference(const char* name, const Engine::ReferenceField& field) override {
        if (field.Type != typeid(Engine::UI::Button) && field.Type != typeid(Helpers::UI::UIEvents)) return;
        const Engine::Node* node = field.Current(field.Slot);
        if (!node || !Shown(*node) || !WouldAct(*node, field.Type)) return;
        _out.push_back(ViewButton{name, _view.RoleOfButton(name), node});
    }

private:
    const ViewBase& _view;
    std::vector<ViewButton>& _out;
};

}  // namespace

void ListShownButtons(ViewBase& view, std::vector<ViewButton>& out) {
    ControlCollector collector(view, out);
    view.VisitControls(collector);
}

}  // namespace Game::UI::Views
