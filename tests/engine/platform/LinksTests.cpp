// LinksTests.cpp -- the fixed link list: what it holds, what it refuses, what an open records and hands on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/platform/Links.h"

namespace {

// Checks a fixed table of links that can be opened by id or by exact name. The link state is
// static and shared by the whole process, so it is reset before and after a test. A successful
// open goes two ways: the address goes to the opener, which here collects it in _urls, and the
// link's name goes into a capped record that TakeOpened hands out and empties.
class LinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        Engine::Log::Clear();
        Engine::Links::Reset();
        // The opener captures this fixture, so it must not be called once the test is over;
        // TearDown resets the links for that reason.
        Engine::Links::SetOpener([this](const std::string& url) { _urls.push_back(url); });
    }
    void TearDown() override { Engine::Links::Reset(); }

    std::vector<std::string> _urls;
};

TEST_F(LinksTest, TheListHoldsEachLinkOnceInIdOrderOnTheGamesOwnDomain) {
    const auto all = Engine::Links::All();
    ASSERT_EQ(all.size(), 6u);
    std::set<std::string> names, urls;
    for (size_t i = 0; i < all.size(); ++i) {
        // An id doubles as the index into the list. Comparing addresses also shows that All()
        // gives a view of the same entries Find returns, not copies.
        EXPECT_EQ(static_cast<size_t>(all[i].Id), i);
        EXPECT_EQ(Engine::Links::Find(all[i].Id), &all[i]);
        EXPECT_EQ(Engine::Links::FindByName(all[i].Name), &all[i]);
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(std::string(all[i].Url).rfind("https://grapnel.example/", 0), 0u) << all[i].Url;
        names.insert(all[i].Name);
        urls.insert(all[i].Url);
    }
    EXPECT_EQ(names.size(), all.size()) << "names are unique";
    EXPECT_EQ(urls.size(), all.size()) << "addresses are unique";
    EXPECT_STREQ(Engine::Links::Find(Engine::LinkId::Store)->Url, "https://grapnel.example/store");
}

TEST_F(LinksTest, AnythingOutsideTheListIsRefusedLoggedAndNeitherRecordedNorOpened) {
    // The match is exact: "store" is a valid name, but a capital, a trailing space or the link's
    // own address is not.
    const char* names[] = {"", "Store", "store ", "https://grapnel.example/store", "file:///etc/passwd", "store;ls"};
    for (const char* name : names) {
        Engine::Log::Clear();
        EXPECT_FALSE(Engine::Links::OpenByName(name)) << name;
        const auto diagnostics = Engine::Log::RecentDiagnostics(1);
        ASSERT_EQ(diagnostics.size(), 1u) << name;
        EXPECT_NE(diagnostics[0].find("not in the game's link list"), std::string::npos) << diagnostics[0];
    }
    // Valid ids run from 0 to 5, so -1 and 6 are the nearest values outside on either side.
    for (int id : {-1, 6, 99}) {
        EXPECT_FALSE(Engine::Links::Open(static_cast<Engine::LinkId>(id))) << id;
        EXPECT_EQ(Engine::Links::Find(static_cast<Engine::LinkId>(id)), nullptr) << id;
    }
    EXPECT_TRUE(_urls.empty());
    EXPECT_TRUE(Engine::Links::TakeOpened().empty());
}

TEST_F(LinksTest, OpensAreRecordedInOrderAndHandedToTheOpener) {
    EXPECT_TRUE(Engine::Links::Open(Engine::LinkId::Store));
    EXPECT_TRUE(Engine::Links::OpenByName("publisher_videos"));
    EXPECT_TRUE(Engine::Links::Open(Engine::LinkId::Store));
    EXPECT_EQ(_urls, (std::vector<std::string>{"https://grapnel.example/store", "https://grapnel.example/videos",
                                               "https://grapnel.example/store"}));
    // The record holds names, not addresses, and a repeated open is kept as a second entry.
    EXPECT_EQ(Engine::Links::TakeOpened(), (std::vector<std::string>{"store", "publisher_videos", "store"}));
    EXPECT_TRUE(Engine::Links::TakeOpened().empty()) << "taking empties the record";

    // Headless: no opener, the request is still accepted and recorded.
    Engine::Links::SetOpener(nullptr);
    EXPECT_TRUE(Engine::Links::Open(Engine::LinkId::PublisherCommunity));
    EXPECT_EQ(Engine::Links::TakeOpened(), (std::vector<std::string>{"publisher_community"}));
    EXPECT_EQ(_urls.size(), 3u);
}

TEST_F(LinksTest, TheRecordKeepsOnlyTheNewestRequests) {
    // Fills the record to its limit; the one open after that must push out the oldest entry, not
    // be dropped itself.
    for (size_t i = 0; i < Engine::Links::RecordCapacity; ++i) Engine::Links::Open(Engine::LinkId::Store);
    Engine::Links::Open(Engine::LinkId::PublisherSite);
    const auto opened = Engine::Links::TakeOpened();
    ASSERT_EQ(opened.size(), Engine::Links::RecordCapacity);
    EXPECT_EQ(opened.back(), "publisher_site");
    EXPECT_EQ(_urls.size(), Engine::Links::RecordCapacity + 1) << "the cap limits the record, not the opens";
}

}  // namespace
