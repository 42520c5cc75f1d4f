// UserDataManager.h -- owns the player's one UserData for the whole run: load, repair, save, change.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "startup/UserData.h"

namespace Game::User {

/// One per run, bound non-lazily in the app-wide container so the save exists before any scene
/// component is injected. Callers change fields of `UserData` directly and then call Save(). Changes
/// of one player action that must land together (coins with the level id, keys with what they buy) go
/// inside one Engine::KeyValueStore::Transaction on Engine::PlayerPrefs::Store(): every save in it
/// becomes one atomic write at its end.
class UserDataManager {
public:
    static constexpr const char* StorageKey = "user_data";
    /// Where an unreadable stored document is kept, so that starting afresh never loses it silently.
    static constexpr const char* UnreadableKeyPrefix = "user_data_unreadable_";

    /// Loads the player's data at once.
    UserDataManager();

    /// The current record; the manager owns it. (Qualified: inside this class `UserData` names the accessor.)
    Game::User::UserData& UserData() { return _userData; }
    const Game::User::UserData& UserData() const { return _userData; }

    /// Runs after every money change made through SetMoney.
    Engine::Event OnUserMoneyChanged;

    /// Fills the record from the store, or creates and saves the new-player record.
    void LoadUserData();
    /// Gives missing skin lists their new-player contents (and resets what is worn with them). Not saved.
    void CheckNullParameters();
    /// Sets the coin count: negative totals and the current total change nothing; else callbacks, then Save().
    void SetMoney(int value);
    /// Adds `coins` (0 or more) to the count, stopping at the largest count a save holds rather than
    /// wrapping round; then as SetMoney.
    void AddMoney(int coins);
    /// Counts one collected key and saves.
    void KeyCollected();
    /// Writes the document under "user_data" and logs "User Data Saved! " with it. False when the store
    /// could not write it (the store logs why and keeps the reason for the on-screen notice).
    bool Save();

private:
    void CreateNewPlayer();
    void KeepUnreadable(const std::string& text, const std::string& reason);

    Game::User::UserData _userData;
};

}  // namespace Game::User
