// UserDataManagerTests.cpp -- the stored document, the new player, the repairs and the money rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <tuple>

#include "startup/UserDataJson.h"
#include "startup/UserDataManager.h"
#include "support/PrefsFixture.h"

namespace {

using Game::User::UserData;
using Game::User::UserDataJson;
using Game::User::UserDataManager;

// Tests compare this text byte for byte, so member order and the lack of spaces matter. Note that
// the glove id is "1default" and the arrow id "1Default". It is also the expected result whenever
// an unreadable document is replaced by a new player.
constexpr const char* NewPlayerDocument =
    R"({"Money":0,"OwnedWatchIds":[-1],"OwnedGloveIds":["1default"],"OwnedArrowIds":["1Default"],)"
    R"("CurrentWatch":-1,"CurrentGlove":"1default","CurrentArrow":"1Default","KeyCount":0,)"
    R"("SoundState":true,"HapticState":true})";

class UserDataManagerTest : public Testing::PrefsFixture {
protected:
    // Reads the raw text from the store, past the manager, so a test can tell what was saved from
    // what is only in memory.
    std::string Stored() const { return store->GetString(UserDataManager::StorageKey); }
};

TEST_F(UserDataManagerTest, FirstRunStoresExactlyOneNewPlayerDocument) {
    // Constructing the manager is the whole action under test: it finds nothing stored, makes the
    // new player and saves it with a single write.
    UserDataManager manager;
    EXPECT_EQ(store->WriteCount(), 1u);
    EXPECT_EQ(Stored(), NewPlayerDocument);
    auto lines = Engine::Log::Recent(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::string("UserDataManager => User Data Saved! ") + NewPlayerDocument);
}

// A default record is not a new player: its lists and strings are unset, which is written as null
// rather than [] or "", and both switches are off.
TEST_F(UserDataManagerTest, AnEmptyRecordWritesNullForMissingListsAndStrings) {
    EXPECT_EQ(UserDataJson::Write(UserData{}),
              R"({"Money":0,"OwnedWatchIds":null,"OwnedGloveIds":null,"OwnedArrowIds":null,"CurrentWatch":0,)"
              R"("CurrentGlove":null,"CurrentArrow":null,"KeyCount":0,"SoundState":false,"HapticState":false})");
}

TEST_F(UserDataManagerTest, StoredDocumentsReadAndWriteBackByteForByte) {
    // Saves already on players' machines are in this exact form; reading and writing must keep it.
    const char* documents[] = {
        NewPlayerDocument,
        R"({"Money":0,"OwnedWatchIds":null,"OwnedGloveIds":null,"OwnedArrowIds":null,"CurrentWatch":0,)"
        R"("CurrentGlove":null,"CurrentArrow":null,"KeyCount":0,"SoundState":false,"HapticState":false})",
        R"({"Money":2147483647,"OwnedWatchIds":[-1,3,3,-2147483648],"OwnedGloveIds":["1default","a\"b\\c","é",""],)"
        R"("OwnedArrowIds":[],"CurrentWatch":3,"CurrentGlove":"a\"b\\c","CurrentArrow":"","KeyCount":12,)"
        R"("SoundState":false,"HapticState":true})",
    };
    // Nothing may be tidied on the way through: the repeated id 3 stays, [] stays distinct from
    // null, both 32-bit limits survive, and é is written as itself while quotes and backslashes
    // stay escaped.
    for (const char* document : documents) {
        const auto read = UserDataJson::Read(document);
        EXPECT_TRUE(read.IsObject && read.Problems.empty()) << document;
        EXPECT_EQ(UserDataJson::Write(read.Data), document);
    }
    // Any other spelling of the same data is written in the one form: members in declaration order,
    // no spaces, whole numbers as integers, strangers dropped.
    const auto read = UserDataJson::Read(
        R"( { "HapticState" : true, "SoundState": true, "Money": 5.0, "Extra": [1], "KeyCount": 1e1,)"
        R"( "OwnedWatchIds": [-1.0], "OwnedGloveIds": ["1default"], "OwnedArrowIds": ["1Default"],)"
        R"( "CurrentWatch": -1, "CurrentGlove": "1default", "CurrentArrow": "1Default" } )");
    // 5.0, 1e1 and -1.0 have whole values, so they read as 5, 10 and -1 without a problem, and the
    // unknown Extra is not reported either.
    EXPECT_TRUE(read.Problems.empty());
    EXPECT_EQ(UserDataJson::Write(read.Data),
              R"({"Money":5,"OwnedWatchIds":[-1],"OwnedGloveIds":["1default"],"OwnedArrowIds":["1Default"],)"
              R"("CurrentWatch":-1,"CurrentGlove":"1default","CurrentArrow":"1Default","KeyCount":10,)"
              R"("SoundState":true,"HapticState":true})");
}

TEST_F(UserDataManagerTest, SetMoneyChangesSavesAndNotifiesOnlyForANewNonNegativeTotal) {
    struct Case {
        int Start;
        int Value;
        int ExpectedMoney;
        int ExpectedCallbacks;
        size_t ExpectedWrites;
    };
    const Case cases[] = {
        {50, 50, 50, 0, 0},   // the same total: nothing
        {50, -1, 50, 0, 0},   // negative: refused
        {50, 0, 0, 1, 1},     // down to zero is a real change
        {50, 250, 250, 1, 1},
    };
    for (const Case& c : cases) {
        // An empty store makes the next manager begin as a new player with 0 coins, whatever the
        // previous case saved.
        store->DeleteAll();
        UserDataManager manager;
        // Reaching the start total is itself a change that saves, so it happens before the
        // subscription and before the write count is taken.
        manager.SetMoney(c.Start);
        int callbacks = 0;
        // The total must already be changed when subscribers run: for 50 -> 250 the callback reads
        // 250, not 50.
        manager.OnUserMoneyChanged.Subscribe([&] {
            ++callbacks;
            EXPECT_EQ(manager.UserData().Money, c.ExpectedMoney) << "callbacks see the new total";
        });
        const size_t writesBefore = store->WriteCount();
        manager.SetMoney(c.Value);
        EXPECT_EQ(manager.UserData().Money, c.ExpectedMoney) << c.Start << " -> " << c.Value;
        EXPECT_EQ(callbacks, c.ExpectedCallbacks) << c.Start << " -> " << c.Value;
        // Only the difference counts, because the constructor and the first SetMoney have already
        // written.
        EXPECT_EQ(store->WriteCount() - writesBefore, c.ExpectedWrites) << c.Start << " -> " << c.Value;
    }
}

TEST_F(UserDataManagerTest, EachCollectedKeyIsCountedAndSaved) {
    UserDataManager manager;
    // Taken after construction, since creating the new player writes once by itself.
    const size_t before = store->WriteCount();
    for (int i = 0; i < 3; ++i) manager.KeyCollected();
    EXPECT_EQ(manager.UserData().KeyCount, 3);
    // Three keys must give three writes; one save at the end would give 1.
    EXPECT_EQ(store->WriteCount() - before, 3u);
    EXPECT_EQ(UserDataJson::Read(Stored()).Data.KeyCount, 3);
}

TEST_F(UserDataManagerTest, ASavedPlayerLoadsBackUnchangedWithoutWriting) {
    {
        UserDataManager first;
        // Edits made through UserData() change memory only. The list is an optional, and it may be
        // dereferenced here because a new player always has one.
        first.UserData().OwnedGloveIds->push_back("2stripes");
        first.UserData().CurrentGlove = "2stripes";
        first.UserData().HapticState = false;
        // Going from 0 to 120 coins triggers the save, which writes the whole record and so
        // carries the three edits above. It has to come last.
        first.SetMoney(120);
    }
    const std::string saved = Stored();
    const size_t writes = store->WriteCount();
    // Switched on first, so that finding it off afterwards can only come from loading the stored
    // false.
    Engine::Haptics::SetEnabled(true);
    UserDataManager second;
    EXPECT_EQ(store->WriteCount(), writes) << "loading saves nothing";
    EXPECT_EQ(UserDataJson::Write(second.UserData()), saved);
    EXPECT_FALSE(Engine::Haptics::IsEnabled()) << "the vibration switch follows the stored choice";
}

TEST_F(UserDataManagerTest, ADocumentOfOnlyMoneyIsRepairedButNotSaved) {
    store->SetString(UserDataManager::StorageKey, R"({"Money":5})");
    // Counted after the test's own SetString, so any further write would be the manager's.
    const size_t writes = store->WriteCount();
    UserDataManager manager;
    const UserData& data = manager.UserData();
    EXPECT_EQ(data.Money, 5);
    EXPECT_EQ(data.OwnedGloveIds, std::vector<std::string>{"1default"});
    EXPECT_EQ(data.CurrentGlove, "1default");
    EXPECT_EQ(data.OwnedArrowIds, std::vector<std::string>{"1Default"});
    EXPECT_EQ(data.CurrentArrow, "1Default");
    // A missing watch list is repaired like the other two, to "no watch", worn.
    EXPECT_EQ(data.OwnedWatchIds, std::vector<int32_t>{-1});
    EXPECT_EQ(data.CurrentWatch, -1);
    // Missing counts and switches take the plain defaults, 0 and false, not the new player's true;
    // only the lists and the worn items are repaired.
    EXPECT_EQ(data.KeyCount, 0);
    EXPECT_FALSE(data.SoundState);
    EXPECT_FALSE(data.HapticState);
    // The repair lives in memory alone, and the stored text stays as it was when the manager has
    // finished loading.
    EXPECT_EQ(store->WriteCount(), writes);
    EXPECT_EQ(Stored(), R"({"Money":5})");
}

TEST_F(UserDataManagerTest, RepairResetsTheWornSkinOnlyWithItsMissingList) {
    // Only the glove list is null, so "9gold" falls back to the default glove, while the arrow and
    // the watch, whose lists are present, keep "2Fire" and 3.
    store->SetString(UserDataManager::StorageKey,
                     R"({"Money":1,"OwnedGloveIds":null,"CurrentGlove":"9gold","OwnedArrowIds":["1Default","2Fire"],)"
                     R"("CurrentArrow":"2Fire","OwnedWatchIds":[-1,3],"CurrentWatch":3,"Unknown":{"x":1}})");
    UserDataManager manager;
    EXPECT_EQ(manager.UserData().CurrentGlove, "1default");
    EXPECT_EQ(manager.UserData().CurrentArrow, "2Fire");
    EXPECT_EQ(manager.UserData().CurrentWatch, 3);
}

TEST_F(UserDataManagerTest, AnUnreadableDocumentIsKeptAsideAndThePlayerStartsAfresh) {
    // Text that does not parse and valid JSON that is not an object are treated alike: the
    // original moves to a numbered key and a new player takes its place.
    for (const char* text : {"not json at all", "[1,2,3]", "\"a string\"", "", "{\"Money\":"}) {
        // This also removes the copy kept by the previous pass, so each text is expected under
        // number 1. The last text remains there for the check after the loop.
        store->DeleteAll();
        store->SetString(UserDataManager::StorageKey, text);
        UserDataManager manager;
        EXPECT_EQ(Stored(), NewPlayerDocument) << text;
        EXPECT_EQ(store->GetString(std::string(UserDataManager::UnreadableKeyPrefix) + "1"), text);
    }
    // A second bad document does not overwrite the first one kept aside.
    store->SetString(UserDataManager::StorageKey, "again broken");
    UserDataManager again;
    EXPECT_EQ(store->GetString(std::string(UserDataManager::UnreadableKeyPrefix) + "1"), "{\"Money\":");
    // Number 1 is taken by a different text, so the copy goes to the next number.
    EXPECT_EQ(store->GetString(std::string(UserDataManager::UnreadableKeyPrefix) + "2"), "again broken");
}

TEST_F(UserDataManagerTest, WronglyTypedMembersKeepTheRestAndTheOriginalIsKeptAside) {
    // Each kind of damage has its own member: a string for Money, a number inside a list of
    // strings, 1 for a boolean, and 1e12 for a 32-bit watch id. KeyCount, HapticState and the
    // arrow members are good and must survive.
    const std::string text =
        R"({"Money":"lots","KeyCount":2,"OwnedGloveIds":["1default",7],"CurrentGlove":"1default",)"
        R"("SoundState":1,"HapticState":true,"CurrentWatch":1e12,"OwnedArrowIds":["1Default"],"CurrentArrow":"1Default"})";
    store->SetString(UserDataManager::StorageKey, text);
    UserDataManager manager;
    const UserData& data = manager.UserData();
    EXPECT_EQ(data.Money, 0);
    EXPECT_EQ(data.KeyCount, 2);
    EXPECT_EQ(data.OwnedGloveIds, std::vector<std::string>{"1default"}) << "a broken list is repaired";
    EXPECT_FALSE(data.SoundState);
    EXPECT_TRUE(data.HapticState);
    EXPECT_EQ(data.CurrentWatch, -1) << "out of range, then repaired with the watch list";
    // The untouched original is kept even though most members were usable, so the value "lots" is
    // not lost when the record is next saved.
    EXPECT_EQ(store->GetString(std::string(UserDataManager::UnreadableKeyPrefix) + "1"), text);
    auto lines = Engine::Log::Recent(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Money: expected an integer"), std::string::npos) << lines[0];
}

TEST_F(UserDataManagerTest, ADocumentNestedAHundredThousandDeepIsKeptAsideAndThePlayerStarts) {
    // Valid JSON of 200,000 characters; code that recurses once per bracket could run out of stack
    // on it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The second text hides the nesting inside an otherwise good object. It is still refused as a
    // whole: the result is the new player with 0 coins, not 5.
    for (const std::string& text : {deep, R"({"Money":5,"OwnedGloveIds":)" + deep + "}"}) {
        store->DeleteAll();
        // Emptied in each pass, so the lines checked below come from this load.
        Engine::Log::Clear();
        store->SetString(UserDataManager::StorageKey, text);
        UserDataManager manager;
        EXPECT_EQ(Stored(), NewPlayerDocument);
        EXPECT_EQ(store->GetString(std::string(UserDataManager::UnreadableKeyPrefix) + "1"), text);
        for (const std::string& line : Engine::Log::Recent(Engine::Log::RingCapacity))
            EXPECT_LT(line.size(), 1000u) << "no message quotes the document";
    }
}

TEST_F(UserDataManagerTest, OneBadDocumentIsKeptAsideOnceHoweverOftenItIsLoaded) {
    const std::string oneBadMember = R"({"Money":"lots","KeyCount":2})";
    store->SetString(UserDataManager::StorageKey, oneBadMember);
    // Each pass builds and destroys one manager, so the same stored document is loaded five times.
    for (int start = 0; start < 5; ++start) UserDataManager manager;
    const std::string first = std::string(UserDataManager::UnreadableKeyPrefix) + "1";
    const std::string second = std::string(UserDataManager::UnreadableKeyPrefix) + "2";
    EXPECT_EQ(store->GetString(first), oneBadMember);
    EXPECT_FALSE(store->HasKey(second)) << "the same document again is not copied again";

    // A different bad document is a new copy.
    const std::string otherBad = R"({"Money":"more","KeyCount":2})";
    store->SetString(UserDataManager::StorageKey, otherBad);
    for (int start = 0; start < 2; ++start) UserDataManager manager;
    // Loading this text twice yields one more copy, under number 2, and number 3 stays free.
    EXPECT_EQ(store->GetString(second), otherBad);
    EXPECT_FALSE(store->HasKey(std::string(UserDataManager::UnreadableKeyPrefix) + "3"));
}

TEST_F(UserDataManagerTest, AddedCoinsStopAtTheLargestCountAndTheDocumentStaysValid) {
    constexpr int Max = std::numeric_limits<int32_t>::max();
    // The largest count is 2147483647. Max - 100 plus 150 would be 2147483697, which does not fit,
    // so it stops at Max; the last case would overflow by far more.
    const std::tuple<int, int, int> cases[] = {
        {0, 150, 150}, {Max - 100, 50, Max - 50}, {Max - 100, 150, Max}, {Max, 1, Max}, {Max - 1, Max, Max},
    };
    for (const auto& [start, coins, expected] : cases) {
        store->DeleteAll();
        UserDataManager manager;
        manager.SetMoney(start);
        manager.AddMoney(coins);
        EXPECT_EQ(manager.UserData().Money, expected) << start << " + " << coins;
        // Reading the saved text back shows that the stored number still fits 32 bits; a larger
        // one would be reported as a problem and read as 0.
        const auto read = UserDataJson::Read(Stored());
        EXPECT_TRUE(read.Problems.empty()) << Stored();
        EXPECT_EQ(read.Data.Money, expected) << Stored();
    }
}

TEST_F(UserDataManagerTest, ANegativeStoredCoinCountIsRepairedToZeroAndLogged) {
    // -40 is a well-formed integer, so the reader has no type to complain about; the rule against
    // negative totals has to catch it.
    store->SetString(UserDataManager::StorageKey, R"({"Money":-40,"KeyCount":1})");
    UserDataManager manager;
    EXPECT_EQ(manager.UserData().Money, 0);
    EXPECT_EQ(manager.UserData().KeyCount, 1);
    // Searches the whole ring, so the message may stand anywhere among the lines of the load.
    const auto lines = Engine::Log::Recent(Engine::Log::RingCapacity);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("-40") != std::string::npos && line.find("negative") != std::string::npos;
    }));
    // Adding starts from the repaired 0 and gives 10; from the stored -40 it would give -30.
    manager.AddMoney(10);
    EXPECT_EQ(UserDataJson::Read(Stored()).Data.Money, 10);
}

}  // namespace
