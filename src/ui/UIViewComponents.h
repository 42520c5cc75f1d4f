// UIViewComponents.h -- the component types of the view framework and the menus, for the data loader.
#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Game::UI {

/// Registers the views ("GameView", the menus, the in-game displays, the result screens with their
/// multiplier panel and bar, the advert) and the shared pieces ("UserCoinPanel", "Dimmer", "UIEvents",
/// "BNSlider", "ButtonSlideAnim", "LevelErrorBanner"). Call once per registry, next to
/// Engine::UI::RegisterUIComponents.
void RegisterUIViewComponents(Engine::ComponentRegistry& registry);

}  // namespace Game::UI
