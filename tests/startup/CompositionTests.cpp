// CompositionTests.cpp -- the play scene's installer, the app-wide player data and the popup rules.
#include <gtest/gtest.h>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/scene/World.h"
#include "startup/GameInstaller.h"
#include "startup/GameManager.h"
#include "startup/KeyCollectedEvent.h"
#include "startup/UserDataManager.h"
#include "support/PrefsFixture.h"

namespace {

using Game::Installers::GameInstaller;
using Game::Managers::GameManager;
using Game::Managers::RopePopup;
using Game::User::UserDataManager;

/// Sees what a component of the scene sees when it is injected.
class InjectionProbe : public Engine::Component {
public:
    // Noted at the moment of injection, because a look at the store after loading could not tell
    // whether the save came before or after.
    bool SaveExistedAtInjection = false;
    UserDataManager* UserData = nullptr;
    GameManager* Manager = nullptr;
    void Installer(UserDataManager* userData, GameManager* manager) {
        SaveExistedAtInjection = Engine::PlayerPrefs::HasKey(UserDataManager::StorageKey);
        UserData = userData;
        Manager = manager;
    }
    // The container takes what it must resolve from the parameter list of Installer, so both
    // pointers arrive in one call.
    void Inject(Engine::Di::Container& container) override { container.Inject(*this, &InjectionProbe::Installer); }
};

class CompositionTest : public Testing::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        // Builds the play scene in code on each load. The probe pointer is overwritten every time,
        // so a test that compares two scenes must copy what it needs before the second load.
        world.SetSceneSource([this](Engine::World& w, const std::string& name, std::string&) {
            auto scene = std::make_unique<Engine::Scene>(w, name);
            // The probe comes before the installer: injection still waits for installation to end.
            auto probeNode = std::make_unique<Engine::Node>("Probe");
            // The node owns the probe and the fixture keeps a plain pointer to it, good only while
            // that scene lives.
            probe = static_cast<InjectionProbe*>(probeNode->AddComponent(std::make_unique<InjectionProbe>()));
            scene->AdoptRoot(std::move(probeNode));
            auto context = std::make_unique<Engine::Node>("SceneContext");
            context->AddComponent(std::make_unique<GameInstaller>());
            auto manager = std::make_unique<Engine::Node>("GameManager");
            manager->SetActive(false);  // bound from the hierarchy even when inactive
            manager->AddComponent(std::make_unique<GameManager>());
            context->AddChild(std::move(manager));
            scene->AdoptRoot(std::move(context));
            return scene;
        });
    }
    Engine::World world;
    InjectionProbe* probe = nullptr;
};

TEST_F(CompositionTest, ThePlayersDataExistsBeforeAnyComponentIsInjected) {
    ASSERT_TRUE(world.LoadSceneNow("NewLevels_1"));
    EXPECT_TRUE(probe->SaveExistedAtInjection);
    ASSERT_NE(probe->UserData, nullptr);
    ASSERT_NE(probe->Manager, nullptr);
    // The static pointer and the scene's own container must be one object, so that code reaching
    // for MainContainer gets the bindings of the scene in play.
    EXPECT_EQ(GameInstaller::MainContainer, world.ActiveScene().GetContainer());
    auto* signals = GameInstaller::MainContainer->TryResolve<Engine::Di::SignalBus>();
    ASSERT_NE(signals, nullptr);
    // Nothing in the test declares this event, so the declaration has to come from installing the
    // scene.
    EXPECT_TRUE(signals->IsDeclared<Game::Signals::KeyCollectedEvent>());
}

TEST_F(CompositionTest, ASecondPlaySceneSharesTheSamePlayerData) {
    ASSERT_TRUE(world.LoadSceneNow("NewLevels_1"));
    UserDataManager* first = probe->UserData;
    first->SetMoney(75);
    // Taken after SetMoney, so a write made by that call is already included and just those caused
    // by the second load could move the number.
    const size_t writes = store->WriteCount();
    ASSERT_TRUE(world.LoadSceneNow("NewLevels_2"));
    // The same address in both scenes means that the player data does not belong to either scene's
    // container. The 75 set in the first scene is therefore still there in the second.
    EXPECT_EQ(probe->UserData, first) << "built once per run";
    EXPECT_EQ(probe->UserData->UserData().Money, 75);
    EXPECT_EQ(store->WriteCount(), writes) << "no second new-player save";
}

TEST_F(CompositionTest, TheStaticContainerIsClearedWithItsScene) {
    ASSERT_TRUE(world.LoadSceneNow("NewLevels_1"));
    // This source builds a bare scene with no installer, so nothing sets the static pointer anew.
    // A null can then come only from the play scene clearing it on its way out.
    world.SetSceneSource([](Engine::World& w, const std::string& name, std::string&) {
        return std::make_unique<Engine::Scene>(w, name);
    });
    ASSERT_TRUE(world.LoadSceneNow("Empty"));
    EXPECT_EQ(GameInstaller::MainContainer, nullptr);
}

// The popup rules are static functions of the level id and the group, so no world or scene is
// needed.
TEST(StartOfLevelPopups, FollowTheLevelIdAndTheTripleRopeGroup) {
    struct Case {
        int LevelId;
        int Group;
        bool RateUs;
        RopePopup Rope;
        bool NewCharacter;
    };
    // At level 10, groups 1 and 3 get the double rope popup, while group 2 gets the new character
    // instead. At level 5 the new character opens for groups 0, 2 and 7 alike, so a group outside
    // the known range, or the 0 given for an unknown test, still has a defined answer. The rate-us
    // popup depends on the level alone. No row expects more than one popup, which matters when a
    // rule is added.
    const Case cases[] = {
        {2, 1, true, RopePopup::None, false},        {2, 2, true, RopePopup::None, false},
        {10, 1, false, RopePopup::DoubleRope, false}, {10, 3, false, RopePopup::DoubleRope, false},
        {10, 2, false, RopePopup::None, true},       {15, 3, false, RopePopup::TripleRope, false},
        {15, 1, false, RopePopup::TripleRope, false}, {20, 1, false, RopePopup::None, false},
        {5, 0, false, RopePopup::None, true},        {5, 2, false, RopePopup::None, true},
        {5, 7, false, RopePopup::None, true},        {1, 2, false, RopePopup::None, false},
        {11, 2, false, RopePopup::None, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameManager::ShouldOpenRateUs(c.LevelId), c.RateUs) << c.LevelId << "/" << c.Group;
        EXPECT_EQ(GameManager::RopePopupFor(c.LevelId, c.Group), c.Rope) << c.LevelId << "/" << c.Group;
        EXPECT_EQ(GameManager::ShouldOpenNewCharacter(c.LevelId, c.Group), c.NewCharacter) << c.LevelId << "/" << c.Group;
    }
}

}  // namespace
