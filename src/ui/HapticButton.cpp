// HapticButton.cpp -- the pulse on press.
#include "ui/HapticButton.h"

#include "engine/platform/Haptics.h"

namespace Game::UI::Models {

// The event system calls only active, enabled components, so a disabled HapticButton stays still.
void HapticButton::OnPointerDown(Engine::UI::PointerEventData&) { Engine::Haptics::Play(Engine::HapticPulse::Light); }

}  // namespace Game::UI::Models
