// ButtonClickSound.h -- the button-click sound on every press of a control that would act.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace Game::Audio {
class AudioManager;
}

namespace Game::UI::Models {

/// On a control's node, beside its Button: a press on it plays AudioType::ButtonClick through the
/// scene's audio manager, under the player's sound switch. A button that is not interactable is
/// silent, as it does nothing either.
class ButtonClickSound : public Engine::Component, public Engine::UI::IPointerDownHandler {
public:
    void Installer(Audio::AudioManager* audioManager) { _audioManager = audioManager; }
    void Inject(Engine::Di::Container& container) override;
    void OnPointerDown(Engine::UI::PointerEventData& data) override;

private:
    Audio::AudioManager* _audioManager = nullptr;
};

}  // namespace Game::UI::Models
