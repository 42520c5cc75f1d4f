// UIViewComponents.h -- the component types of the view framework and the menus, for the data loader.
#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Game::UI {

/// Registers "GameView", "MainMenu", "MainMenu_AB", "UserCoinPanel", "Dimmer", "UIEvents", "BNSlider"
/// and "ButtonSlideAnim". Call once per registry, next to Engine::UI::RegisterUIComponents.
void RegisterUIViewComponents(Engine::ComponentRegistry& registry);

}  // namespace Game::UI
