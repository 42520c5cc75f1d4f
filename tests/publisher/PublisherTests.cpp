// PublisherTests.cpp -- scripted adverts, stable A/B groups and the analytics lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/storage/KeyValueStore.h"
#include "publisher/AdManager.h"
#include "publisher/Analytics.h"
#include "support/AllocationCounter.h"
#include "support/PrefsFixture.h"

namespace {

using Publisher::AdManager;
using Publisher::Analytics;

// Checks the advert manager, the A/B groups and the analytics lines against the preference store
// of the fixture. The manager and Analytics are shared by the whole process, so SetUp resets both
// before a test touches them. Groups follow from an install id kept in whichever store is bound,
// and tests set a seed first to make that draw repeatable. The file tests send events to a
// temporary file and parse it back line by line.
class PublisherTest : public Testing::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        AdManager::Instance().Reset();
        Analytics::Reset();
    }
    // Runs in the reverse order of SetUp: Analytics is reset before the base takes its own set-up
    // down.
    void TearDown() override {
        Analytics::Reset();
        PrefsFixture::TearDown();
    }
};

TEST_F(PublisherTest, RewardedAdvertsResolveWithTheScriptedResult) {
    AdManager& ads = AdManager::Instance();
    struct Case {
        bool Available;
        bool Reward;
        bool Expected;
    };
    // The third case would be rewarded by the script but has no advert to show, and availability
    // wins: the answer is false.
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        ads.SetAvailable(c.Available);
        ads.SetScriptedReward(c.Reward);
        EXPECT_EQ(ads.IsRewardedAdAvailable(), c.Available);
        int calls = 0, closes = 0;
        // Starts as the opposite of the expected answer, so a callback that never ran cannot look
        // like a correct result.
        bool got = !c.Expected;
        // With no presenter set, both callbacks run before this call returns, even when no advert
        // is available. That is why the counts can be checked at once.
        ads.ShowRewardedAd("revive_button", [&](bool rewarded) { got = rewarded, ++calls; }, [&] { ++closes; });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(got, c.Expected);
    }
    // Three requests leave two entries, because the one made while no advert was available does
    // not count as shown.
    EXPECT_EQ(ads.ShownPlacements(), (std::vector<std::string>{"revive_button", "revive_button"}));
}

TEST_F(PublisherTest, APresenterDecidesWhenTheAdvertEnds) {
    AdManager& ads = AdManager::Instance();
    std::function<void(bool)> pending;
    // With a presenter in place the manager hands over a finish function, and the reward callback
    // waits until that is called. Keeping it in pending lets the test choose the moment.
    ads.SetPresenter([&](const std::string&, std::function<void(bool)> finish) { pending = std::move(finish); });
    bool rewarded = false;
    ads.ShowRewardedAd("chest", [&](bool r) { rewarded = r; });
    EXPECT_FALSE(rewarded);
    ASSERT_TRUE(pending);
    pending(true);
    EXPECT_TRUE(rewarded);
}

TEST_F(PublisherTest, ConsentIsStored) {
    EXPECT_FALSE(AdManager::Instance().DoesConsentApply());
    AdManager::Instance().SetConsentApplies(true);
    // Reset clears the manager between tests, yet the consent answer has to outlive it.
    AdManager::Instance().Reset();
    EXPECT_TRUE(AdManager::Instance().DoesConsentApply());
}

TEST_F(PublisherTest, GroupsAreStablePerInstallAndInRange) {
    auto& groups = Analytics::Groups();
    groups.SetSeed(42);
    // The id must already be in the store when InstallId returns, since later group draws depend
    // on finding the same one.
    const std::string id = groups.InstallId();
    EXPECT_EQ(store->GetString(Publisher::ABTests::InstallIdKey), id);
    for (const auto& test : Publisher::ABTests::KnownTests()) {
        const int group = Analytics::GetGroupForABTest(test.Name);
        EXPECT_GE(group, 1);
        EXPECT_LE(group, test.GroupCount);
        EXPECT_EQ(Analytics::GetGroupForABTest(test.Name), group) << "read afresh, same answer";
    }
    // Groups of known tests count from 1, which leaves 0 free to mean that the name is not known.
    EXPECT_EQ(Analytics::GetGroupForABTest("no_such_test"), 0);
    groups.SetOverride("ui_v0", 2);
    EXPECT_EQ(Analytics::GetGroupForABTest("ui_v0"), 2);

    // Across many installs every group of a test is drawn.
    std::set<int> seen;
    for (uint64_t seed = 0; seed < 64; ++seed) {
        // Emptying the store drops the install id, and a new ABTests object holds no kept groups,
        // so each seed acts as a separate install. The seeds are fixed at 0 to 63, so the set does
        // not vary by chance between runs.
        store->DeleteAll();
        Publisher::ABTests fresh;
        fresh.SetSeed(seed);
        seen.insert(fresh.GroupFor("triple_rope_v1"));
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST_F(PublisherTest, GroupsAreDrawnOncePerStoreBindingAndThenCostNothing) {
    auto& groups = Analytics::Groups();
    groups.SetSeed(7);
    // This first draw has to come before the counting starts, because it is the one that goes to
    // the store.
    const int first = Analytics::GetGroupForABTest("triple_rope_v1");
    if (Testing::AllocationCountingWorks()) {
        // Built ahead of the first reading, so that making the string cannot add to the count.
        const std::string name = "triple_rope_v1";
        const long long before = Testing::AllocationCount.load();
        for (int i = 0; i < 10; ++i) EXPECT_EQ(groups.GroupFor(name), first);
        EXPECT_EQ(Testing::AllocationCount.load(), before) << "a kept group reads no store";
    }

    // Another store bound is another install: its own id draws its groups.
    std::set<int> seen{first};
    for (uint64_t seed = 0; seed < 64 && seen.size() < 3; ++seed) {
        auto other = Engine::KeyValueStore::InMemory();
        Engine::PlayerPrefs::Bind(other.get());
        groups.SetSeed(seed);
        seen.insert(Analytics::GetGroupForABTest("triple_rope_v1"));
        EXPECT_FALSE(other->GetString(Publisher::ABTests::InstallIdKey).empty()) << "drawn from this store";
        // Bind is given a plain pointer and the other store dies at the end of this pass, so the
        // fixture's store must be bound again before then.
        Engine::PlayerPrefs::Bind(store.get());
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    groups.SetSeed(7);
    EXPECT_EQ(Analytics::GetGroupForABTest("triple_rope_v1"), first) << "the first store's install again";
}

TEST_F(PublisherTest, AnEventWrittenToTheFileAllocatesNothingOnceTheFileIsOpen) {
    if (!Testing::AllocationCountingWorks()) GTEST_SKIP() << "allocations are not counted in this build (ASan)";
    const auto file = std::filesystem::temp_directory_path() / ("analytics-" + std::to_string(::getpid()) + ".jsonl");
    // Events are appended, so lines left by an earlier run would upset the count. The process id
    // in the name keeps test processes that run side by side apart.
    std::filesystem::remove(file);
    Analytics::SetOutputFile(file);
    const std::string level = "7001";
    // The first event opens the file, which may allocate, so it is logged before the count is
    // read.
    Analytics::LogLevelStarted(level);
    const long long before = Testing::AllocationCount.load();
    for (int i = 0; i < 20; ++i) {
        Analytics::LogLevelSucceeded(level, i);
        Analytics::LogLevelStarted(level);
    }
    EXPECT_EQ(Testing::AllocationCount.load(), before);
    Analytics::SetOutputFile({});
    std::ifstream in(file);
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    // One opening event plus 20 passes of two events each: 1 + 40 = 41.
    EXPECT_EQ(lines, 41);
    std::filesystem::remove(file);
}

TEST_F(PublisherTest, LevelEventsAreKeptAndAppendedAsJsonLines) {
    const auto file = std::filesystem::temp_directory_path() / ("analytics-" + std::to_string(::getpid()) + ".jsonl");
    std::filesystem::remove(file);
    Analytics::SetOutputFile(file);
    Analytics::LogLevelStarted("7001");
    Analytics::LogLevelSucceeded("7001", 0);
    Analytics::LogLevelFailed("7002", 0);
    const Analytics::Parameters parameters{{"placement", "revive \"now\""}};
    // The level text holds a quote, a backslash and a newline. Written raw, the newline would
    // split the record over two lines and neither half would parse.
    Analytics::LogLevelFailed("a\"b\\c\n", 12, &parameters);
    ASSERT_EQ(Analytics::Events().size(), 4u);
    EXPECT_EQ(Analytics::Events()[1].Event, "level_succeeded");

    // Analytics still has this file as its output here, so each event must have reached the file
    // by the time its Log call returned.
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "level_started");
    EXPECT_EQ(lines[0]["level"], "7001");
    EXPECT_TRUE(lines[0]["t"].is_number());
    EXPECT_EQ(lines[2]["event"], "level_failed");
    EXPECT_EQ(lines[2]["level"], "7002");
    // A duration of zero is written out and not dropped as if it were absent.
    EXPECT_EQ(lines[2]["seconds"], 0);
    EXPECT_EQ(lines[3]["level"], "a\"b\\c\n") << "quotes, backslashes and control characters are escaped";
    EXPECT_EQ(lines[3]["seconds"], 12);
    EXPECT_EQ(lines[3]["parameters"]["placement"], "revive \"now\"");
    // A clock that counted from program start would give a far smaller number and fail here.
    EXPECT_GT(lines[3]["t"].get<double>(), 1.5e9) << "seconds since the epoch";
    std::filesystem::remove(file);
}

}  // namespace
