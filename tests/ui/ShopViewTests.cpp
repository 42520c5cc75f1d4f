// ShopViewTests.cpp -- the watch shop in a real session: the worn watch on the wrist, slots, buying, adverts.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "startup/UserDataManager.h"
#include "support/SkinSession.h"
#include "ui/GameView.h"
#include "ui/ShopView.h"
#include "ui/WatchItem.h"

namespace {

using Game::UI::ViewType;
using Game::UI::Views::ShopView;

// These tests play the shop through a session whose player data they can edit, save and reload.
// Press opens the shop and clicks a slot's button; Offered, OfferIn and WornOnWrist then read the
// outcome from the slots, the view and the hand. Tests that change ownership directly must call
// Save and then Reload before they look at the slots or the wrist.
class ShopViewTest : public Testing::SkinSessionTest {
protected:
    void SetUp() override { StartAt(3); }
    ShopView& Shop() { return *Get<Game::UI::GameView>()->GetView<ShopView>(ViewType::Shop); }
    /// The ids the slots offer, in slot order; -100 for a slot that offers nothing.
    std::vector<int> Offered() {
        std::vector<int> ids;
        for (size_t slot = 0; slot < 3; ++slot) {
            Engine::Node& node = Find("Canvas/Shop/InteractionArea/Slot_" + std::to_string(slot));
            // A hidden slot counts as empty even if the view still holds an offer for it. The
            // marker is -100 because -1 is a real id, the entry for no watch.
            ids.push_back(node.ActiveSelf() ? OfferIn(slot) : -100);
        }
        return ids;
    }
    int OfferIn(size_t slot) {
        const auto* watch = Shop().OfferIn(slot);
        return watch ? watch->Id : -100;
    }
    void Press(size_t slot) {
        Shop().Open(0, 1, nullptr);
        Send(R"({"cmd":"wait","seconds":1})");
        // For slot 2 the element becomes _watchItems[2]._button, the path of a field inside an
        // array entry.
        const auto answer =
            Send(R"({"cmd":"click","view":"Shop","element":"_watchItems[)" + std::to_string(slot) + R"(]._button"})");
        // A fatal failure here leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
        Send(R"({"cmd":"step","frames":1})");
    }
    int WornOnWrist() {
        Engine::Node& wrist = Find("Player/Hand/Wrist");
        int shown = 0;
        // Counts the visible children rather than stopping at the first, so two watches shown at
        // once give 2 and fail a check for 1.
        for (size_t i = 0; i < wrist.ChildCount(); ++i) shown += wrist.Child(i)->ActiveSelf() ? 1 : 0;
        return shown;
    }
};

TEST_F(ShopViewTest, ANewPlayerWearsNoWatchAndIsOfferedTwoCoinWatchesThenTheFirstAdvertOne) {
    EXPECT_EQ(WornOnWrist(), 0) << "the entry -1 is no watch";
    const auto& watches = Shop().GetWatchDatas();
    ASSERT_GE(watches.size(), 7u);
    EXPECT_EQ(watches.front().Id, -1);
    EXPECT_EQ(Offered(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Get<Game::UI::GameView>()->GetView<ShopView>(ViewType::Shop)->RoleOfButton("_watchItems[2]._button") ==
                Game::UI::ButtonRole::Advert);
}

TEST_F(ShopViewTest, BuyingTakesThePriceOnlyWhenThereIsEnoughAndOffersTheNextWatch) {
    // The watch in slot 0 costs 300, as the fall from 1000 to 700 below shows, so 299 is the
    // largest balance that must be refused.
    Player().SetMoney(299);
    Press(0);
    EXPECT_EQ(Data().Money, 299) << "one coin too few does nothing";
    EXPECT_EQ(Data().OwnedWatchIds->size(), 1u);
    Player().SetMoney(1000);
    Press(0);
    EXPECT_EQ(Data().Money, 700);
    EXPECT_EQ(Data().OwnedWatchIds->back(), 1);
    EXPECT_EQ(Data().CurrentWatch, -1) << "buying does not wear it";
    EXPECT_EQ(WornOnWrist(), 0);
    // Watches 2 and 3 keep their slots, so the first id neither owned nor on offer is 4, and it
    // goes where 1 was.
    EXPECT_EQ(Offered(), (std::vector<int>{4, 2, 3})) << "the freed slot takes the next watch; 1 is never sold again";
}

TEST_F(ShopViewTest, AnAdvertSlotUnlocksOnlyWhenTheAdvertPays) {
    const struct {
        bool Available;
        bool Reward;
        bool Owned;
    } cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Available) + std::to_string(c.Reward));
        Send(std::string(R"({"cmd":"ads","available":)") + (c.Available ? "true" : "false") + R"(,"reward":)" +
             (c.Reward ? "true" : "false") + "}");
        Press(2);
        const auto& owned = *Data().OwnedWatchIds;
        EXPECT_EQ(std::find(owned.begin(), owned.end(), 3) != owned.end(), c.Owned);
    }
    // The balance starts at 0 and stays there, so the watch came from the advert alone.
    EXPECT_EQ(Data().Money, 0);
}

TEST_F(ShopViewTest, AWatchOwnedAtTheStartIsNeverOfferedAndTheWornOneIsOnTheWrist) {
    Data().OwnedWatchIds = std::vector<int>{-1, 1, 3};
    Data().CurrentWatch = 3;
    Player().Save();
    Reload();
    // Going up the ids and skipping the owned 1 and 3 leaves 2, 4 and 5.
    EXPECT_EQ(Offered(), (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(WornOnWrist(), 1);
    for (const auto& watch : Shop().GetWatchDatas()) {
        // An entry may come without a wrist object, and then there is nothing to check.
        if (!watch.WatchObject) continue;
        EXPECT_EQ(watch.WatchObject->ActiveSelf(), watch.Id == 3) << watch.Id;
    }
}

TEST_F(ShopViewTest, AStoredUnknownWatchLoadsWithNothingWornAndIsKept) {
    Data().CurrentWatch = 42;
    Data().OwnedWatchIds->push_back(42);
    Player().Save();
    Reload();
    EXPECT_EQ(WornOnWrist(), 0);
    // A separate manager shows what was stored, not what the running session still has in memory.
    Game::User::UserDataManager reloaded;  // reads the stored document afresh
    EXPECT_EQ(reloaded.UserData().CurrentWatch, 42);
    EXPECT_EQ(reloaded.UserData().OwnedWatchIds->back(), 42);
    Player().SetMoney(5);  // a later save keeps it too
    Game::User::UserDataManager again;
    EXPECT_EQ(again.UserData().CurrentWatch, 42);
}

TEST_F(ShopViewTest, OwningEveryWatchLeavesEverySlotHidden) {
    std::vector<int> all;
    // The list includes -1, so nothing is left to offer and each slot reads as -100.
    for (const auto& watch : Shop().GetWatchDatas()) all.push_back(watch.Id);
    Data().OwnedWatchIds = all;
    Player().Save();
    Reload();
    EXPECT_EQ(Offered(), (std::vector<int>{-100, -100, -100}));
}

}  // namespace
