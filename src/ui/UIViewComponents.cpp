// UIViewComponents.cpp -- data names of the view framework's components.
#include "ui/UIViewComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "ui/AdvertView.h"
#include "ui/BNSlider.h"
#include "ui/ButtonSlideAnim.h"
#include "ui/ClaimBar.h"
#include "ui/CoinFlight.h"
#include "ui/Dimmer.h"
#include "ui/GameView.h"
#include "ui/HealthBar.h"
#include "ui/HitVignette.h"
#include "ui/InGameUIView.h"
#include "ui/InGameUI_AB.h"
#include "ui/LevelErrorBanner.h"
#include "ui/LevelFailView.h"
#include "ui/LevelSuccessView.h"
#include "ui/MainMenu.h"
#include "ui/MainMenu_AB.h"
#include "ui/SaveNotice.h"
#include "ui/SceneLoadNotice.h"
#include "ui/SuccessAbPanel.h"
#include "ui/UIEvents.h"
#include "ui/UserCoinPanel.h"

namespace Game::UI {

void RegisterUIViewComponents(Engine::ComponentRegistry& registry) {
    registry.Register<GameView>("GameView");
    registry.Register<Models::LevelErrorBanner>("LevelErrorBanner");
    registry.Register<Views::LevelSuccessView>("LevelSuccessView");
    registry.Register<Views::LevelFailView>("LevelFailView");
    registry.Register<Models::SuccessAbPanel>("SuccessAbPanel");
    registry.Register<Models::ClaimBar>("ClaimBar");
    registry.Register<Views::InGameUIView>("InGameUIView");
    registry.Register<Views::InGameUI_AB>("InGameUI_AB");
    registry.Register<Models::HealthBar>("HealthBar");
    registry.Register<Models::HitVignette>("HitVignette");
    registry.Register<Views::AdvertView>("AdvertView");
    registry.Register<Views::MainMenu>("MainMenu");
    registry.Register<Views::MainMenu_AB>("MainMenu_AB");
    registry.Register<Models::UserCoinPanel>("UserCoinPanel");
    registry.Register<Models::CoinFlight>("CoinFlight");
    registry.Register<Helpers::UI::Dimmer>("Dimmer");
    registry.Register<Helpers::UI::UIEvents>("UIEvents");
    registry.Register<Helpers::UI::BNSlider>("BNSlider");
    registry.Register<Helpers::UI::ButtonSlideAnim>("ButtonSlideAnim");
    registry.Register<Models::SaveNotice>("SaveNotice");
    registry.Register<Models::SceneLoadNotice>("SceneLoadNotice");
}

}  // namespace Game::UI
