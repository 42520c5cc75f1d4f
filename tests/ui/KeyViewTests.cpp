// KeyViewTests.cpp -- the key counter: a collected key flies into the next slot and lights it, a
// fourth key vanishes, both layouts' counters hear every key, and opening lights what is owned.
#include <string>

#include "ViewTestSupport.h"
#include "engine/di/SignalBus.h"
#include "engine/di/SignalBusInstaller.h"
#include "engine/ui/Image.h"
#include "startup/KeyCollectedEvent.h"
#include "ui/KeyView.h"

namespace {

using Game::UI::Views::KeyView;

/// The signal bus with the key signal, as the play scene's installer declares it.
class SignalInstaller : public Engine::MonoInstaller {
public:
    // Install comes first, because the bus must be in the container before it can be resolved to
    // declare the signal.
    void InstallBindings(Engine::Di::Container& container) override {
        Engine::Di::SignalBusInstaller::Install(container);
        container.TryResolve<Engine::Di::SignalBus>()->DeclareSignal<Game::Signals::KeyCollectedEvent>();
    }
};

// Writes the JSON of one key counter with three slots. The name goes into every path, so the
// layout can hold two counters that are alike but share no nodes. Each flying key starts inactive
// under its slot's Socket.
std::string Counter(const std::string& name) {
    std::string slots;
    for (int i = 0; i < 3; ++i) {
        const std::string slot = "@Canvas/" + name + "/Slot_" + std::to_string(i);
        // For "Keys" the list starts "@Canvas/Keys/Slot_0", "@Canvas/Keys/Slot_1". The order
        // matters, as a key's number picks its slot by position.
        slots += (i ? ", " : "") + ("\"" + slot + "\"");
    }
    std::string children;
    for (int i = 0; i < 3; ++i)
        children += std::string(i ? "," : "") + R"({ "name": "Slot_)" + std::to_string(i) +
                    R"(", "components": [ { "type": "RectTransform" }, { "type": "Image", "sprite": "KeySlot" } ],
            "children": [ { "name": "Socket", "components": [ { "type": "RectTransform" } ],
                "children": [ { "name": "Key", "active": false, "components": [ { "type": "RectTransform" } ] } ] } ] })";
    return R"({ "name": ")" + name + R"(", "components": [ { "type": "RectTransform" },
        { "type": "KeyView", "ViewType": "KeyView", "_activeSprite": "@Canvas/Lit", "_keyImages": [)" +
           slots + R"(] } ], "children": [)" + children + "] }";
}

// A string built at start-up and not a constant literal like a fixed layout, because Counter has
// to run for each of the two counters.
const std::string KeyLayout = R"([
  { "name": "Canvas", "components": [ { "type": "Canvas" },
      { "type": "GameView", "_allViews": ["@Canvas/Keys", "@Canvas/KeysAb"],
        "_mainKeyView": "@Canvas/Keys", "_abKeyView": "@Canvas/KeysAb" } ],
    "children": [ { "name": "Lit", "active": false,
                    "components": [ { "type": "RectTransform" }, { "type": "Image", "sprite": "KeySlotLit" } ] },)" +
                              Counter("Keys") + "," + Counter("KeysAb") + R"( ] },
  { "name": "Signals", "components": [ { "type": "SignalInstaller" } ] },
  { "name": "Key3D" } ])";

class KeyViewTest : public Testing::ViewSceneTest {
protected:
    // The layout names SignalInstaller as a component, so the type must be registered before SetUp
    // loads it.
    KeyViewTest() { Registry().Register<SignalInstaller>("SignalInstaller"); }

    void SetUp() override {
        ViewSceneTest::SetUp();
        ASSERT_TRUE(Load(KeyLayout));
        gameView->Initialize();
        counter = Get<KeyView>("Canvas/Keys");
        other = Get<KeyView>("Canvas/KeysAb");
        key = Find("Key3D");
    }

    /// What the key does when it is thrown: count and save, then the signal.
    void Collect() {
        // The count goes up before the signal, so listeners see the new number. The first key is
        // announced with a count of 1 and goes to slot 0; a key on top of three is announced with
        // 4 and finds no slot.
        userData->KeyCollected();
        world.ActiveScene().GetContainer()->TryResolve<Engine::Di::SignalBus>()->Fire(
            Game::Signals::KeyCollectedEvent{key});
    }
    // One digit per slot from left to right, so two lit slots read "110".
    std::string Lit(const KeyView& view) const {
        std::string lit;
        for (int i = 0; i < 3; ++i) lit += view.IsSlotLit(i) ? '1' : '0';
        return lit;
    }

    KeyView* counter = nullptr;
    KeyView* other = nullptr;
    Engine::Node* key = nullptr;
};

TEST_F(KeyViewTest, TheFirstKeyFliesIntoSlotZeroAndLightsIt) {
    ASSERT_EQ(userData->UserData().KeyCount, 0);
    // Only this counter is opened. The other stays closed for the whole test and must still light
    // its slot at the end.
    counter->Open(0, 1, nullptr);
    Collect();
    Engine::Node* flyer = counter->FlyingKey(0);
    ASSERT_TRUE(flyer);
    EXPECT_TRUE(flyer->ActiveSelf()) << "the flying key stands in for the 3D one";
    EXPECT_FALSE(key->ActiveSelf());
    EXPECT_EQ(flyer->Parent(), Find("Canvas/Keys/Slot_0/Socket"));
    // The landing falls between 0.65 and 0.75 seconds: before it the slot is dark and the key
    // enlarged, after it the slot is lit.
    RunSeconds(0.65f);
    EXPECT_EQ(Lit(*counter), "000") << "still flying";
    EXPECT_GT(flyer->LocalScale().x, 1.0f);
    RunSeconds(0.1f);
    EXPECT_EQ(Lit(*counter), "100");
    EXPECT_FALSE(flyer->ActiveSelf()) << "landed and hidden";
    // The key ends at the socket's origin and at its normal size, so nothing of the flight is left
    // on the node.
    EXPECT_NEAR(flyer->LocalPosition().x, 0, 1e-3f);
    EXPECT_NEAR(flyer->LocalScale().x, 1, 1e-4f);
    EXPECT_EQ(Lit(*other), "100") << "the other layout's counter heard it too";
}

TEST_F(KeyViewTest, AFourthKeyVanishesAndLeavesTheSlotsAsTheyAre) {
    // Written straight into the user data, because Open reads the count from there to light the
    // slots.
    userData->UserData().KeyCount = 3;
    counter->Open(0, 1, nullptr);
    ASSERT_EQ(Lit(*counter), "111");
    Collect();
    EXPECT_EQ(userData->UserData().KeyCount, 4);
    EXPECT_FALSE(key->ActiveSelf()) << "gone at once";
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(counter->FlyingKey(i)->ActiveSelf());
    // Longer than a whole flight, so a key that had set off after all would have landed by now.
    RunSeconds(1);
    EXPECT_EQ(Lit(*counter), "111");
}

TEST_F(KeyViewTest, OpeningLightsTheSlotsBelowTheKeyCountAndClosingHides) {
    userData->UserData().KeyCount = 2;
    counter->Open(0, 1, nullptr);
    EXPECT_EQ(Lit(*counter), "110");
    EXPECT_TRUE(counter->GetNode().ActiveSelf());
    // No frame runs between the close and the checks, so hiding cannot depend on an animation
    // here.
    counter->Close(0, 1, nullptr);
    EXPECT_FALSE(counter->GetNode().ActiveSelf()) << "at once";
    EXPECT_FALSE(counter->IsOpen);
}

}  // namespace
