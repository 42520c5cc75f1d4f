// UIEvents.cpp -- the press relay.
#include "ui/UIEvents.h"

namespace Helpers::UI {

// The event system only calls enabled components, so a disabled tap area stays silent.
void UIEvents::OnPointerDown(Engine::UI::PointerEventData&) { OnPointerDownEvent.Invoke(); }

}  // namespace Helpers::UI
