// UIViewComponents.cpp -- data names of the view framework's components.

#include "engine/scene/ComponentRegistry.h"
#include "ui/AdvertView.h"
#include "ui/BNSlider.h"
#include "ui/ButtonClickSound.h"
#include "ui/ButtonSlideAnim.h"
#include "ui/ChestView.h"
#include "ui/ClaimBar.h"
#include "ui/CoinFlight.h"
#include "ui/ConsentView.h"
#include "ui/CustomizeButton.h"
#include "ui/CustomizeTapButton.h"
#include "ui/CustomizeView.h"
#include "ui/Dimmer.h"
#include "ui/DoubleRopePopup.h"
#include "ui/GameView.h"
#include "ui/HapticButton.h"
#include "ui/HealthBar.h"
#include "ui/HitVignette.h"
#include "ui/InGameUIView.h"
#include "ui/InGameUI_AB.h"
#include "ui/KeyView.h"
#include "ui/LevelErrorBanner.h"
#include "ui/LevelFailView.h"
#include "ui/LevelSuccessView.h"
#include "ui/MainMenu.h"
#include "ui/MainMenu_AB.h"
#include "ui/NewCharacterUnlocked.h"
#include "ui/NewItemUnlockView.h"
#include "ui/NewShopItem.h"
#include "ui/NewShopView.h"
#include "ui/NewSkinUnlockedView.h"
#include "ui/RateUsView.h"
#include "ui/SaveNotice.h"
#include "ui/SceneLoadNotice.h"
#include "ui/SettingsView.h"
#include "ui/ShopView.h"
#include "ui/SuccessAbPanel.h"
#include "ui/UIEvents.h"
#include "ui/UIViewComponents.h"
#include "ui/UserCoinPanel.h"
#include "ui/WatchItem.h"

namespace Game::UI {

// Ties the name that scene data uses for each component of the view framework to the C++ class
// behind it, so that a component can be found from a string. Each string is the class's own name
// without its namespace, so classes from Views, Models and Helpers::UI share one flat set of
// names. The function keeps no state and makes no choice: both interface variants are registered,
// whichever one a scene uses. A new component needs its header included above and one line here.
void RegisterUIViewComponents(Engine::ComponentRegistry& registry) {
    // The class and the string are written separately and the compiler does not compare them, so a
    // wrong pair still builds. Check both halves when copying a line.
    registry.Register<GameView>("GameView");
    registry.Register<Models::LevelErrorBanner>("LevelErrorBanner");
    registry.Register<Views::LevelSuccessView>("LevelSuccessView");
    registry.Register<Views::LevelFailView>("LevelFailView");
    registry.Register<Models::SuccessAbPanel>("SuccessAbPanel");
    registry.Register<Models::ClaimBar>("ClaimBar");
    registry.Register<Views::InGameUIView>("InGameUIView");
    // The _AB class has a name of its own beside InGameUIView, so the data picks the variant by
    // the name it writes.
    registry.Register<Views::InGameUI_AB>("InGameUI_AB");
    registry.Register<Models::HealthBar>("HealthBar");
    registry.Register<Models::HitVignette>("HitVignette");
    registry.Register<Views::AdvertView>("AdvertView");
    registry.Register<Views::MainMenu>("MainMenu");
    registry.Register<Views::MainMenu_AB>("MainMenu_AB");
    // Renaming a class changes only the template argument. The string has to stay unless the
    // layouts that carry it change too, or they would ask for a name that is not registered.
    registry.Register<Models::UserCoinPanel>("UserCoinPanel");
    registry.Register<Models::CoinFlight>("CoinFlight");
    registry.Register<Helpers::UI::Dimmer>("Dimmer");
    registry.Register<Helpers::UI::UIEvents>("UIEvents");
    registry.Register<Helpers::UI::BNSlider>("BNSlider");
    registry.Register<Helpers::UI::ButtonSlideAnim>("ButtonSlideAnim");
    registry.Register<Views::NewSkinUnlockedView>("NewSkinUnlockedView");
    registry.Register<Views::NewCharacterUnlocked>("NewCharacterUnlocked");
    registry.Register<Views::DoubleRopePopup>("DoubleRopePopup");
    registry.Register<Views::NewItemUnlockView>("NewItemUnlockView");
    registry.Register<Views::SettingsView>("SettingsView");
    registry.Register<Views::RateUsView>("RateUsView");
    registry.Register<Views::ConsentView>("ConsentView");
    registry.Register<Models::HapticButton>("HapticButton");
    registry.Register<Models::ButtonClickSound>("ButtonClickSound");
    registry.Register<Views::KeyView>("KeyView");
    registry.Register<Views::ChestView>("ChestView");
    registry.Register<Views::ShopView>("ShopView");
    // Only the class name is settled here. The references inside a slot, such as "_button", get
    // their data names from the class's own VisitFields.
    registry.Register<Models::WatchItem>("WatchItem");
    registry.Register<Views::CustomizeView>("CustomizeView");
    registry.Register<Models::CustomizeButton>("CustomizeButton");
    registry.Register<Models::CustomizeTapButton>("CustomizeTapButton");
    registry.Register<Views::NewShopView>("NewShopView");
    registry.Register<Models::NewShopItem>("NewShopItem");
    registry.Register<Models::SaveNotice>("SaveNotice");
    registry.Register<Models::SceneLoadNotice>("SceneLoadNotice");
}

}  // namespace Game::UI
