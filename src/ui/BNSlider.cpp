// BNSlider.cpp -- the handle's clamp and the value it reports.
#include "ui/BNSlider.h"

#include <algorithm>
#include <string>

#include "engine/core/FloatText.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "startup/BNUtils.h"

namespace Helpers::UI {

namespace {
/// The shortest text that reads back as the same float ("0.5", "0.8333333").
std::string FloatText(float value) { return Engine::FloatText::Format(value); }
}  // namespace

Engine::UI::RectTransform* BNSlider::Handle() const { return GetNode().GetComponent<Engine::UI::RectTransform>(); }

float BNSlider::GetValue() const {
    const Engine::UI::RectTransform* handle = Handle();
    if (!_parent || !handle) return 0;
    const float width = _parent->Size().x;
    return width > 0 ? handle->AnchoredPosition().x / width : 0;
}

void BNSlider::OnDrag(Engine::UI::PointerEventData& data) {
    Engine::UI::RectTransform* handle = Handle();
    if (!_parent || !handle) {
        BNUtils::Log(*this, "_parent and a RectTransform on the handle must both be set", this);
        return;
    }
    // The pointer's x becomes the handle's; reading the anchored position back gives it in track units.
    GetNode().SetPosition({data.Position.x, 0, 0});
    const float width = _parent->Size().x;
    const float x = std::clamp(handle->AnchoredPosition().x, 0.0f, std::max(0.0f, width - HandleReserve));
    handle->SetAnchoredPosition({x, 0});

    const float value = GetValue();
    if (value == _tempValue) return;
    _tempValue = value;
    if (OnValueChanged) OnValueChanged(value);
    BNUtils::Log(*this, FloatText(value), this);
}

void BNSlider::VisitFields(Engine::FieldVisitor& visitor) { Engine::Fields::Reference(visitor, "_parent", _parent); }

}  // namespace Helpers::UI
