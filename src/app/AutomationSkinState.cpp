// AutomationSkinState.cpp -- the owned and worn skins and the market's stands, as automation's state shows them.
#include <nlohmann/json.hpp>

#include "app/Automation.h"
#include "engine/di/Container.h"
#include "market/MarketController.h"
#include "startup/GameInstaller.h"
#include "startup/UserDataManager.h"

namespace App {

namespace {

using Json = nlohmann::ordered_json;

// Keeps two cases apart: a list that was never set gives null, a list that is set but has no
// elements gives [].
template <class T>
Json ListOrNull(const std::optional<std::vector<T>>& list) {
    return list ? Json(*list) : Json(nullptr);
}

// The same for a single value: null means unset, while a set value of 0 is still written as 0.
template <class T>
Json ValueOrNull(const std::optional<T>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// The view list and button of a stand, as the market panel names its controls.
std::string StandElement(const Game::Controllers::MarketStand& stand) {
    // Any row other than "watch" and "glove" falls through to the arrow list.
    const std::string row = stand.Row;
    const std::string list = row == "watch"   ? "WatchItemButtons"
                             : row == "glove" ? "GloveItemButtons"
                                              : "ArrowItemButtons";
    // A glove stand in slot 2 sold for coins gives "GloveItemButtons[2].CashButton". The inner
    // parentheses are needed because + binds tighter than ?:.
    return list + "[" + std::to_string(stand.Slot) + "]." + (stand.IsRewarded ? "RewardedButton" : "CashButton");
}

}  // namespace

void Automation::AddSkinState(Json& state, bool skins, bool market) const {
    // May be null; both sections then come out as null instead of failing.
    Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer;
    if (skins) {
        auto* users = container ? container->TryResolve<Game::User::UserDataManager>() : nullptr;
        if (users) {
            const Game::User::UserData& data = users->UserData();
            // CurrentWatch is written as it is, while the glove and the arrow are optional and can
            // be null.
            state["skins"] = Json{{"owned",
                                   {{"watches", ListOrNull(data.OwnedWatchIds)},
                                    {"gloves", ListOrNull(data.OwnedGloveIds)},
                                    {"arrows", ListOrNull(data.OwnedArrowIds)}}},
                                  {"worn",
                                   {{"watch", data.CurrentWatch},
                                    {"glove", ValueOrNull(data.CurrentGlove)},
                                    {"arrow", ValueOrNull(data.CurrentArrow)}}}};
        } else {
            // Null here means that no user data could be resolved, unlike an object whose lists
            // are null.
            state["skins"] = nullptr;
        }
    }
    if (market) {
        auto* controller = container ? container->TryResolve<Game::Controllers::MarketController>() : nullptr;
        if (!controller) {
            state["market"] = nullptr;
            // Leaves the whole method, which works because the market is the last section; one
            // added below would be skipped.
            return;
        }
        Json items = Json::array();
        // The stands are listed whether the market is open or not; "open" below tells which.
        for (const Game::Controllers::MarketStand& stand : controller->DisplayedItems()) {
            Json item = Json::object();
            item["row"] = stand.Row;
            item["slot"] = stand.Slot;
            item["id"] = stand.Id;
            item["price"] = stand.Price;
            item["rewarded"] = stand.IsRewarded;
            // "view" and "element" together address the button: the bot copies both into its click
            // command.
            item["view"] = "NewShop";
            item["element"] = StandElement(stand);
            items.push_back(std::move(item));
        }
        state["market"] = Json{{"open", controller->IsOpen()}, {"items", std::move(items)}};
    }
}

}  // namespace App
