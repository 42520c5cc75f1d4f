// ButtonClickSound.cpp -- the click on press of an interactable button.
#include "ui/ButtonClickSound.h"

#include "audio/AudioManager.h"
#include "engine/di/Container.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"

namespace Game::UI::Models {

void ButtonClickSound::Inject(Engine::Di::Container& container) {
    // Layouts without an audio manager (view tests) stay silent.
    container.InjectAllowingMissing(*this, &ButtonClickSound::Installer);
}

void ButtonClickSound::OnPointerDown(Engine::UI::PointerEventData&) {
    if (!_audioManager) return;
    if (const auto* button = GetNode().GetComponent<Engine::UI::Button>(); button && !button->IsInteractable()) return;
    _audioManager->PlayAudio(Audio::AudioType::ButtonClick, false);
}

}  // namespace Game::UI::Models
