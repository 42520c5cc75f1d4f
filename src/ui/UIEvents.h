// UIEvents.h -- relays a pointer press on a UI area to listeners: tap areas act on the press itself.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace Helpers::UI {

/// Needs a raycast-target graphic on its node or below it. Raises OnPointerDownEvent on every press
/// on that area while the component is enabled; a release or a click raises nothing.
class UIEvents : public Engine::Component, public Engine::UI::IPointerDownHandler {
public:
    Engine::Event OnPointerDownEvent;

    void OnPointerDown(Engine::UI::PointerEventData& data) override;
};

}  // namespace Helpers::UI
