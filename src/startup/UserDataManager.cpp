// UserDataManager.cpp -- the load path with its repairs, and the saving operations.
#include "startup/UserDataManager.h"

#include <limits>

#include "engine/platform/Haptics.h"
#include "engine/platform/PlayerPrefs.h"
#include "startup/BNUtils.h"
#include "startup/UserDataJson.h"

namespace Game::User {

namespace {
constexpr const char* DefaultGlove = "1default";
constexpr const char* DefaultArrow = "1Default";
constexpr int32_t NoWatch = -1;
}  // namespace

UserDataManager::UserDataManager() { LoadUserData(); }

void UserDataManager::LoadUserData() {
    using Engine::PlayerPrefs;
    if (!PlayerPrefs::HasKey(StorageKey)) {
        CreateNewPlayer();
        return;
    }
    const std::string text = PlayerPrefs::GetString(StorageKey);
    UserDataReadResult read = UserDataJson::Read(text);
    if (!read.IsObject) {
        // Nothing in it can be trusted: keep the text aside and start as a new player.
        KeepUnreadable(text, "it is not a JSON object");
        CreateNewPlayer();
        return;
    }
    if (!read.Problems.empty()) {
        // The readable members are kept; the original is kept aside for the members that were not.
        std::string reason;
        for (const std::string& problem : read.Problems) reason += (reason.empty() ? "" : "; ") + problem;
        KeepUnreadable(text, reason);
    }
    _userData = std::move(read.Data);
    if (_userData.Money < 0) {
        // No action pays a negative amount: the count was edited or damaged. The player keeps nothing owed.
        Helpers::BNUtils::Log(*this,
                              "Stored coin count " + std::to_string(_userData.Money) + " is negative; it is set to 0");
        _userData.Money = 0;
    }
    Engine::Haptics::SetEnabled(_userData.HapticState);
    CheckNullParameters();
}

void UserDataManager::CreateNewPlayer() {
    _userData = Game::User::UserData{};
    _userData.Money = 0;
    _userData.OwnedWatchIds = std::vector<int32_t>{NoWatch};
    _userData.CurrentWatch = NoWatch;
    _userData.SoundState = true;
    _userData.HapticState = true;
    _userData.OwnedGloveIds = std::vector<std::string>{DefaultGlove};
    _userData.CurrentGlove = DefaultGlove;
    _userData.OwnedArrowIds = std::vector<std::string>{DefaultArrow};
    _userData.CurrentArrow = DefaultArrow;
    Save();
}

void UserDataManager::KeepUnreadable(const std::string& text, const std::string& reason) {
    using Engine::PlayerPrefs;
    int index = 1;
    for (; PlayerPrefs::HasKey(UnreadableKeyPrefix + std::to_string(index)); ++index) {
        // The same bad document is read at every start until something saves over it: one copy is enough.
        const std::string kept = UnreadableKeyPrefix + std::to_string(index);
        if (PlayerPrefs::GetString(kept) == text) {
            Helpers::BNUtils::Log(*this, "Stored user data could not be read (" + reason +
                                             "); the original is already kept under \"" + kept + "\"");
            return;
        }
    }
    const std::string key = UnreadableKeyPrefix + std::to_string(index);
    PlayerPrefs::SetString(key, text);
    Helpers::BNUtils::Log(*this, "Stored user data could not be read (" + reason + "); the original is kept under \"" +
                                     key + "\"");
}

void UserDataManager::CheckNullParameters() {
    if (!_userData.OwnedGloveIds) {
        _userData.OwnedGloveIds = std::vector<std::string>{DefaultGlove};
        _userData.CurrentGlove = DefaultGlove;
    }
    if (!_userData.OwnedArrowIds) {
        _userData.OwnedArrowIds = std::vector<std::string>{DefaultArrow};
        _userData.CurrentArrow = DefaultArrow;
    }
    // The watch shop, the market and the customize screen all expect a list; "no watch" is always owned.
    if (!_userData.OwnedWatchIds) {
        _userData.OwnedWatchIds = std::vector<int32_t>{NoWatch};
        _userData.CurrentWatch = NoWatch;
    }
}

void UserDataManager::SetMoney(int value) {
    if (value < 0 || value == _userData.Money) return;
    _userData.Money = value;
    OnUserMoneyChanged.Invoke();
    Save();
}

void UserDataManager::AddMoney(int coins) {
    if (coins <= 0) return;
    const int room = std::numeric_limits<int32_t>::max() - _userData.Money;
    SetMoney(coins > room ? std::numeric_limits<int32_t>::max() : _userData.Money + coins);
}

void UserDataManager::KeyCollected() {
    ++_userData.KeyCount;
    Save();
}

bool UserDataManager::Save() {
    const std::string document = UserDataJson::Write(_userData);
    if (!Engine::PlayerPrefs::SetString(StorageKey, document)) return false;
    Helpers::BNUtils::Log(*this, "User Data Saved! " + document);
    return true;
}

}  // namespace Game::User
