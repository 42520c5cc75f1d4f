// KeyTests.cpp -- the key's endless flight, its catch and collection, and the zeppelin that carries it:
// released by the throw, it bursts on its first collision and on no later one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/di/SignalBus.h"
#include "engine/di/SignalBusInstaller.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/Fields.h"
#include "engine/storage/KeyValueStore.h"
#include "hook/SimplePath.h"
#include "obstacles/Key.h"
#include "obstacles/ObstacleFixture.h"
#include "obstacles/Zeplin.h"
#include "startup/KeyCollectedEvent.h"
#include "startup/UserDataJson.h"
#include "startup/UserDataManager.h"

namespace {

using Engine::Vector3;
using Game::Obstacles::Key;
using Game::Obstacles::ObstacleBase;
using Game::Obstacles::Zeplin;

/// Counts the blasts that reach it and survives them.
class BlastTarget : public ObstacleBase {
public:
    std::vector<Vector3> Forces;
    // The base is not called, so a blast leaves the target alive and a second one would be
    // recorded as well. The size of Forces is therefore the number of blasts.
    void ExplosionDead(Vector3 force) override { Forces.push_back(force); }
};

/// Sets one authored reference as the loader would; every other field is left alone.
class Refs final : public Engine::SkippingFieldVisitor {
public:
    Refs(const char* name, Engine::Node* target) : _name(name), _target(target) {}
    void VisitReference(const char* name, const Engine::ReferenceField& field) override {
        // Compares the text of the names, not the pointers. A name that matches no field assigns
        // nothing and raises no error, so a misspelt one shows only later, as an unset reference.
        if (_name == name) field.Assign(field.Slot, _target);
    }

private:
    std::string _name;
    Engine::Node* _target;
};

/// Sets `name` on `component` to `target`.
void Wire(Engine::Component& component, const char* name, Engine::Node* target) {
    Refs refs(name, target);
    component.VisitFields(refs);
}

class KeyTest : public Testing::ObstacleFixture {
protected:
    KeyTest() {
        // The store has a default initialiser, so it exists before this body runs. It is bound
        // ahead of the user data manager so that whatever the manager loads or saves goes to the
        // in-memory store.
        Engine::PlayerPrefs::Bind(store.get());
        userData = std::make_unique<Game::User::UserDataManager>();
        container.BindInstance<Game::User::UserDataManager>(userData.get());
        // The order matters: the bus must be installed before it can be resolved, and the signal
        // is declared before anything subscribes to it.
        Engine::Di::SignalBusInstaller::Install(container);
        signals = container.TryResolve<Engine::Di::SignalBus>();
        signals->DeclareSignal<Game::Signals::KeyCollectedEvent>();
        signals->Subscribe<Game::Signals::KeyCollectedEvent>(
            nullptr, [this](const Game::Signals::KeyCollectedEvent& signal) { collected.push_back(signal.KeyObj); });

        Engine::Node* floor = world.ActiveScene().CreateNode("Floor");
        // The box is 1 high, so a centre at -0.5 puts its top at y = 0. It reaches 30 units each
        // way, enough to lie under the whole loop.
        floor->SetPosition({0, -0.5f, 0});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({60, 1, 60});
    }
    // This body runs before the members are destroyed, so PlayerPrefs lets go of the store while
    // it is still alive and keeps no dangling pointer for the next test.
    ~KeyTest() override { Engine::PlayerPrefs::Bind(nullptr); }

    /// A key at `start` on a square loop of side 6 at its height, its zeppelin above it, a blast
    /// effect (inactive) and the visible key below.
    Key* AddKey(Vector3 start) {
        Engine::Node* node = world.ActiveScene().CreateNode("Key", &wave->GetNode());
        node->SetPosition(start);
        node->AddComponent<Engine::SphereCollider>()->SetIsTrigger(true);
        Engine::Node* airship = world.ActiveScene().CreateNode("Zeplin", node);
        airship->SetLocalPosition({0, 1, 0});
        auto* body = airship->AddComponent<Engine::Rigidbody>();
        // Kinematic, so the airship is carried along by its parent instead of falling. The throw
        // is expected to clear this.
        body->SetIsKinematic(true);
        airship->AddComponent<Engine::SphereCollider>();
        zeplin = airship->AddComponent<Zeplin>();
        effect = world.ActiveScene().CreateNode("Burst", airship);
        // Starts inactive, so finding it active later proves that the burst switched it on.
        effect->SetActive(false);
        Wire(*zeplin, "_explosionEffect", effect);
        keyObj = world.ActiveScene().CreateNode("KeyObj", node);
        Engine::Node* path = world.ActiveScene().CreateNode("Path", node);
        path->AddComponent<Game::Models::SimplePath>();
        // The corners are local to the path, which hangs under the key, so the loop begins at the
        // key's own place. From {0, 6, 0} it passes {6, 6, 0}, {6, 6, 6} and {0, 6, 6}.
        for (const Vector3& corner : {Vector3{0, 0, 0}, Vector3{6, 0, 0}, Vector3{6, 0, 6}, Vector3{0, 0, 6}})
            world.ActiveScene().CreateNode("P", path)->SetLocalPosition(corner);

        Key* key = node->AddComponent<Key>();
        Wire(*key, "_zeplin", airship);
        Wire(*key, "_keyObj", keyObj);
        Wire(*key, "_path", path);
        wave->AllObstacles.emplace_back(key);
        // Comes last because the references and the path's corners must be in place before the key
        // starts to use them.
        key->Initialize();
        return key;
    }
    int StoredKeys() const {
        // Parses the saved text again instead of asking userData, so it shows what was really
        // stored and not just what is in memory.
        return Game::User::UserDataJson::Read(Engine::PlayerPrefs::GetString(Game::User::UserDataManager::StorageKey))
            .Data.KeyCount;
    }

    // Declared before userData, and so destroyed after it: members go in reverse order, and the
    // store outlives the manager that saves to it.
    std::unique_ptr<Engine::KeyValueStore> store = Engine::KeyValueStore::InMemory();
    std::unique_ptr<Game::User::UserDataManager> userData;
    Engine::Di::SignalBus* signals = nullptr;
    std::vector<Engine::Node*> collected;
    // Borrowed pointers to nodes and components of the world, set by AddKey. A second call in the
    // same test would overwrite them.
    Zeplin* zeplin = nullptr;
    Engine::Node* effect = nullptr;
    Engine::Node* keyObj = nullptr;
};

TEST_F(KeyTest, FliesItsLoopEndlesslyUntilHooked) {
    Key* key = AddKey({0, 6, 0});
    ASSERT_EQ(key->PathPoints().size(), 4u);
    // 18 units a round of 30 s (the loop closes from the last corner back through the first).
    Seconds(10);
    EXPECT_GT(Vector3::Distance(key->GetNode().Position(), {0, 6, 0}), 1) << "on its way";
    EXPECT_NEAR(key->GetNode().Position().y, 6, 1e-3f);
    // 10 + 21 is 31 s, one second past the end of the first round, so a flight that did not repeat
    // would be over by now.
    Seconds(21);
    EXPECT_TRUE(key->Flight().IsActive()) << "a round ends and the next begins";

    key->Hooked(nullptr);
    const Vector3 caught = key->GetNode().Position();
    EXPECT_FALSE(key->GetNode().GetComponent<Engine::Collider>()->Enabled());
    Seconds(2);
    EXPECT_LT(Vector3::Distance(key->GetNode().Position(), caught), 1e-4f) << "stops where the hook caught it";
}

TEST_F(KeyTest, AThrownKeyIsCountedSavedAndSignalledOnce) {
    Key* key = AddKey({0, 6, 0});
    // Starting from 2 makes the 3 below prove an increment. From 0, a count simply set to 1 would
    // look the same.
    userData->UserData().KeyCount = 2;
    key->Hooked(nullptr);
    key->Throw({0, 0, 50});
    EXPECT_TRUE(key->IsDead);
    EXPECT_EQ(userData->UserData().KeyCount, 3);
    EXPECT_EQ(StoredKeys(), 3) << "saved at once";
    // Comparing whole vectors checks two things at once: that there was exactly one signal, and
    // that it carried the visible key's node.
    EXPECT_EQ(collected, std::vector<Engine::Node*>{keyObj});
    EXPECT_FALSE(zeplin->Body()->IsKinematic()) << "the zeppelin is let go";
    EXPECT_EQ(level->ObstacleDeaths, 1);

    key->Throw({0, 0, 50});
    EXPECT_EQ(userData->UserData().KeyCount, 3) << "a dead key ignores a second throw";
    EXPECT_EQ(collected.size(), 1u);
    EXPECT_EQ(level->ObstacleDeaths, 1);
}

TEST_F(KeyTest, TheZeppelinBurstsOnItsFirstCollisionOnly) {
    Key* key = AddKey({0, 3, 0});
    auto* near = AddObstacle<BlastTarget>("Near", {1, 0.5f, 0}, false);
    auto* far = AddObstacle<BlastTarget>("Far", {12, 0.5f, 0}, false);
    Seconds(1);
    EXPECT_FALSE(zeplin->IsDead) << "nothing happens while it flies";
    key->Hooked(nullptr);
    key->Throw({0, 0, 0});
    // Taking the pulses also empties the list, so anything the hook or the throw added is dropped
    // and the check below sees the burst alone.
    Engine::Haptics::TakeRecent();
    // Stops on the frame of the burst, before the airship can move on. The limit of 300 frames
    // turns a zeppelin that never lands into a failed check instead of an endless loop.
    for (int i = 0; i < 300 && !zeplin->IsDead; ++i) Frames(1);
    ASSERT_TRUE(zeplin->IsDead) << "it fell to the floor";
    EXPECT_EQ(Engine::Haptics::TakeRecent(), std::vector<Engine::HapticPulse>{Engine::HapticPulse::Heavy});
    EXPECT_TRUE(effect->ActiveSelf()) << "the burst plays";
    EXPECT_EQ(effect->Parent(), &level->GetNode()) << "under the level, not the falling airship";
    EXPECT_EQ(near->Forces.size(), 1u);
    EXPECT_TRUE(far->Forces.empty()) << "4 units reach";
    EXPECT_TRUE(zeplin->GetNode().ActiveInHierarchy()) << "the airship stays";

    // Up again and down again: a second collision begins, and nothing bursts.
    zeplin->Body()->SetVelocity({0, 0, 0});
    // Lifting it 3 units breaks the contact with the floor, so the next landing begins a new
    // collision. The fall speed is cleared first so that it drops afresh.
    zeplin->GetNode().SetPosition(zeplin->GetNode().Position() + Vector3{0, 3, 0});
    Seconds(2);
    EXPECT_EQ(near->Forces.size(), 1u);
    EXPECT_TRUE(Engine::Haptics::TakeRecent().empty());
}

}  // namespace
