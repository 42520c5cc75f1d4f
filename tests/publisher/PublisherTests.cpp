// PublisherTests.cpp -- scripted adverts, stable A/B groups and the analytics lines.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "publisher/AdManager.h"
#include "publisher/Analytics.h"
#include "support/PrefsFixture.h"

namespace {

using Publisher::AdManager;
using Publisher::Analytics;

class PublisherTest : public Testing::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        AdManager::Instance().Reset();
        Analytics::Reset();
    }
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
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        ads.SetAvailable(c.Available);
        ads.SetScriptedReward(c.Reward);
        EXPECT_EQ(ads.IsRewardedAdAvailable(), c.Available);
        int calls = 0, closes = 0;
        bool got = !c.Expected;
        ads.ShowRewardedAd("revive_button", [&](bool rewarded) { got = rewarded, ++calls; }, [&] { ++closes; });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(got, c.Expected);
    }
    EXPECT_EQ(ads.ShownPlacements(), (std::vector<std::string>{"revive_button", "revive_button"}));
}

TEST_F(PublisherTest, APresenterDecidesWhenTheAdvertEnds) {
    AdManager& ads = AdManager::Instance();
    std::function<void(bool)> pending;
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
    AdManager::Instance().Reset();
    EXPECT_TRUE(AdManager::Instance().DoesConsentApply());
}

TEST_F(PublisherTest, GroupsAreStablePerInstallAndInRange) {
    auto& groups = Analytics::Groups();
    groups.SetSeed(42);
    const std::string id = groups.InstallId();
    EXPECT_EQ(store->GetString(Publisher::ABTests::InstallIdKey), id);
    for (const auto& test : Publisher::ABTests::KnownTests()) {
        const int group = Analytics::GetGroupForABTest(test.Name);
        EXPECT_GE(group, 1);
        EXPECT_LE(group, test.GroupCount);
        EXPECT_EQ(Analytics::GetGroupForABTest(test.Name), group) << "read afresh, same answer";
    }
    EXPECT_EQ(Analytics::GetGroupForABTest("no_such_test"), 0);
    groups.SetOverride("ui_v0", 2);
    EXPECT_EQ(Analytics::GetGroupForABTest("ui_v0"), 2);

    // Across many installs every group of a test is drawn.
    std::set<int> seen;
    for (uint64_t seed = 0; seed < 64; ++seed) {
        store->DeleteAll();
        Publisher::ABTests fresh;
        fresh.SetSeed(seed);
        seen.insert(fresh.GroupFor("triple_rope_v1"));
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST_F(PublisherTest, LevelEventsAreKeptAndAppendedAsJsonLines) {
    const auto file = std::filesystem::temp_directory_path() / ("analytics-" + std::to_string(::getpid()) + ".jsonl");
    std::filesystem::remove(file);
    Analytics::SetOutputFile(file);
    Analytics::LogLevelStarted("7001");
    Analytics::LogLevelSucceeded("7001", 0);
    Analytics::LogLevelFailed("7002", 0);
    ASSERT_EQ(Analytics::Events().size(), 3u);
    EXPECT_EQ(Analytics::Events()[1].Event, "level_succeeded");

    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "level_started");
    EXPECT_EQ(lines[0]["level"], "7001");
    EXPECT_TRUE(lines[0]["t"].is_number());
    EXPECT_EQ(lines[2]["event"], "level_failed");
    EXPECT_EQ(lines[2]["level"], "7002");
    std::filesystem::remove(file);
}

}  // namespace
