// DeterminismTests.cpp -- a seeded run repeats exactly: the bot's runs over the first levels hash alike
// every second, and the hash moves with positions, healths and views.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Automation.h"
#include "app/Bot.h"
#include "app/Session.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "hook/PlayerController.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"
#include "obstacles/ObstacleBase.h"
#include "support/AutomatedSession.h"
#include "support/ShippedSession.h"
#include "ui/GameView.h"
#include "ui/ViewBase.h"

namespace {

using Json = nlohmann::json;

// The bot plays the first three levels, and the state hash is recorded once per second of game
// time. Two runs under one seed must give equal recordings, and a third, hurt by one health point
// on the way, must part from them. A fixture then checks the hash by itself: it changes one value
// at a time in a paused session, expects another hash, puts the value back and expects the old
// hash again. Both halves are needed, since a hash that never moved would let the comparison of
// the runs pass.
constexpr int FirstLevel = 1;
constexpr int LastLevel = 3;

/// The state hash at the first look of each whole second of game time, with the frame it was read at.
struct Sample {
    int64_t Frame = 0;
    std::string Hash;
    // Equality takes in the frame as well as the hash, so the same state reached a frame later
    // counts as a difference.
    bool operator==(const Sample&) const = default;
};

// ExitCode stays -1 when the session never becomes ready, so the check for 0 catches that case
// too.
struct Recording {
    int ExitCode = -1;
    std::string Report;
    std::vector<Sample> Samples;
};

// Both interface groups fixed, so that a seed changes only what the game draws while it plays.
App::Options RunOptions(const std::filesystem::path& folder, int seed) {
    App::Options options = Testing::ShippedDataOptions(folder, seed, FirstLevel);
    options.AbOverrides = {{"ui_v0", 1}, {"next_button_v0", 1}, {"triple_rope_v1", 1}};
    return options;
}

/// `perturb`, when set, runs once on the session right after the sample of second `PerturbSecond`.
constexpr int64_t PerturbSecond = 5;

Recording PlayFirstLevels(const std::string& name, int seed, std::function<void(App::Session&)> perturb = {}) {
    Testing::AutomatedSession game(RunOptions(Testing::FreshTestFolder("grapnel-determinism-" + name), seed));
    Recording recording;
    if (!game.Ready()) return recording;
    App::Bot::Settings settings;
    settings.FirstLevel = FirstLevel;
    settings.LastLevel = LastLevel;
    // Starts below zero so that second 0 gets a sample as well.
    int64_t lastSecond = -1;
    settings.OnLook = [&](const Json& state) {
        // Looks come at uneven times, so the time is floored: after a look at 4.98 (second 4), one
        // at 5.02 opens second 5 and one at 5.40 is passed over.
        const int64_t second = static_cast<int64_t>(std::floor(state.value("time", 0.0)));
        if (second <= lastSecond) return;
        lastSecond = second;
        recording.Samples.push_back({state.value("frame", int64_t{0}), state.value("hash", std::string())});
        // The sample is stored before the change, so second 5 still matches an undisturbed run.
        // The exchange empties `perturb` before calling what it held, which keeps later looks from
        // running it again.
        if (perturb && second >= PerturbSecond) std::exchange(perturb, nullptr)(game.Session());
    };
    std::ostringstream report;
    // The look callback holds references to this function's locals, which is sound because Run
    // ends before they go out of scope.
    recording.ExitCode = App::Bot(game.Automation(), std::move(settings)).Run(report);
    recording.Report = report.str();
    return recording;
}

// The first second at which two recordings part, or -1.
int FirstDifference(const Recording& a, const Recording& b) {
    // The result is an index into the samples, which equals the second as long as no second passed
    // without a look.
    for (size_t i = 0; i < a.Samples.size() && i < b.Samples.size(); ++i)
        if (!(a.Samples[i] == b.Samples[i])) return static_cast<int>(i);
    // When one recording is the start of the other, they part at the first sample only one has: 25
    // against 27 samples gives 25.
    return a.Samples.size() == b.Samples.size() ? -1 : static_cast<int>(std::min(a.Samples.size(), b.Samples.size()));
}

TEST(Determinism, TwoSeededBotRunsOverTheFirstLevelsHashAlikeEverySecondAndAPerturbationParts) {
    Engine::Log::SetEcho(false);
    const Recording first = PlayFirstLevels("first", 7);
    const Recording second = PlayFirstLevels("second", 7);
    ASSERT_EQ(first.ExitCode, 0) << first.Report;
    ASSERT_GT(first.Samples.size(), 20u) << "three levels take more than 20 s";
    // A state without a hash is recorded as an empty string, and two runs of empty strings would
    // compare equal; the length check rules that out.
    for (const Sample& sample : first.Samples) ASSERT_EQ(sample.Hash.size(), 16u) << "no hash in the state";
    // The level lines, without the totals' wall time.
    EXPECT_EQ(first.Report.substr(0, first.Report.find("total")), second.Report.substr(0, second.Report.find("total")));
    EXPECT_EQ(FirstDifference(first, second), -1) << "the runs part at second " << FirstDifference(first, second);

    // A graze the first run never had: the same seed, the same moves up to it, another game after it.
    const Recording grazed = PlayFirstLevels("grazed", 7, [](App::Session& session) {
        session.World().FindObjectOfType<Game::Controllers::PlayerController>(true)->Health -= 1;
    });
    // Samples 0 to 5 were taken before the graze and must agree, so the earliest index allowed is
    // 6. Identical runs give -1, which fails both checks.
    const int parted = FirstDifference(first, grazed);
    EXPECT_GT(parted, static_cast<int>(PerturbSecond)) << "the runs part only after the graze";
    EXPECT_NE(parted, -1) << "the graze shows in the hash";
}

class StateHashTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<Testing::AutomatedSession>(RunOptions(Testing::FreshTestFolder("grapnel-hash"), 3));
        ASSERT_TRUE(game->Ready());
        // Both pointers borrow from `game` and are valid only until TearDown resets it.
        session = &game->Session();
        automation = &game->Automation();
    }
    void TearDown() override { game.reset(); }
    std::string Hash() {
        return Json::parse(automation->Handle(R"({"cmd":"state","keys":["hash"]})"))["hash"].get<std::string>();
    }
    template <class T>
    T* Find() {
        return session->World().FindObjectOfType<T>(true);
    }

    std::unique_ptr<Testing::AutomatedSession> game;
    App::Session* session = nullptr;
    App::Automation* automation = nullptr;
};

TEST_F(StateHashTest, MovesWithAPositionAHealthOrAViewAndComesBackWithThem) {
    session->StepFrames(90);
    auto* player = Find<Game::Controllers::PlayerController>();
    auto* levelManager = Find<Game::Managers::LevelManager>();
    auto* gameView = Find<Game::UI::GameView>();
    ASSERT_TRUE(player && levelManager && levelManager->CurrentLevel && levelManager->CurrentLevel->CurrentWave && gameView);
    ASSERT_FALSE(levelManager->CurrentLevel->CurrentWave->AllObstacles.empty());
    Game::Obstacles::ObstacleBase* obstacle = levelManager->CurrentLevel->CurrentWave->AllObstacles.front().Get();
    Game::UI::Views::ViewBase* view = gameView->ViewAt(0);
    ASSERT_TRUE(obstacle && view);

    struct Change {
        const char* Name;
        std::function<void()> Apply;
        std::function<void()> Undo;
    };
    // Undo writes these saved values back instead of reversing the arithmetic, because adding and
    // then subtracting 0.001 in floats need not return the exact starting number, and the hash
    // must match again.
    const Engine::Vector3 at = obstacle->GetNode().Position();
    const float health = player->Health;
    const bool open = view->IsOpen;
    const Change changes[] = {
        {"an obstacle moves a millimetre", [&] { obstacle->GetNode().SetPosition(at + Engine::Vector3{0.001f, 0, 0}); },
         [&] { obstacle->GetNode().SetPosition(at); }},
        {"the player loses one point of health", [&] { player->Health = health - 1; }, [&] { player->Health = health; }},
        {"a view opens or closes", [&] { view->IsOpen = !open; }, [&] { view->IsOpen = open; }},
        {"an obstacle dies", [&] { obstacle->IsDead = true; }, [&] { obstacle->IsDead = false; }},
    };
    // No frame is stepped from here on, so the game itself changes nothing and this one hash
    // serves as the reference for every change.
    const std::string before = Hash();
    EXPECT_EQ(Hash(), before) << "reading the state changes nothing";
    for (const Change& change : changes) {
        SCOPED_TRACE(change.Name);
        change.Apply();
        EXPECT_NE(Hash(), before);
        // Each change is undone before the next is applied, so a moved hash can be put down to
        // that change alone.
        change.Undo();
        EXPECT_EQ(Hash(), before);
    }
}

}  // namespace
