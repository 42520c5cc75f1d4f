// AdManager.cpp -- the scripted advert results and the stored consent flag.
#include "publisher/AdManager.h"

#include "engine/log/Log.h"
#include "engine/platform/PlayerPrefs.h"

namespace Publisher {

// Answers rewarded-advert and consent requests from one shared object. An advert request is
// refused, handed to the presenter or resolved at once with the scripted result, and one closure
// carries both callbacks on each path. Shown placements and consent pages are kept in memory,
// while the consent flag lives in PlayerPrefs.
AdManager& AdManager::Instance() {
    static AdManager instance;
    return instance;
}

bool AdManager::IsRewardedAdAvailable() const { return _available; }

void AdManager::ShowRewardedAd(const std::string& source, std::function<void(bool)> rewardedCallback,
                               std::function<void()> closedCallback) {
    // Owns both callbacks, so a presenter may call it after ShowRewardedAd() has returned.
    auto finish = [rewarded = std::move(rewardedCallback), closed = std::move(closedCallback)](bool earned) {
        if (rewarded) rewarded(earned);
        if (closed) closed();
    };
    if (!_available) {
        Engine::Log::Info("Rewarded advert '" + source + "' asked for while none is available");
        finish(false);
        return;
    }
    // Recorded only past the availability check, so refused requests do not appear in
    // ShownPlacements().
    _shown.push_back(source);
    if (_presenter) {
        _presenter(source, std::move(finish));
        return;
    }
    finish(_scriptedReward);
}

bool AdManager::DoesConsentApply() const { return Engine::PlayerPrefs::GetInt(ConsentKey, 0) == 1; }

void AdManager::SetConsentApplies(bool applies) { Engine::PlayerPrefs::SetInt(ConsentKey, applies ? 1 : 0); }

void AdManager::DisplayConsentScreen(int pageNumber) {
    _consentScreens.push_back(pageNumber);
    Engine::Log::Info("Consent screen opened at page " + std::to_string(pageNumber));
    if (_consentPresenter) _consentPresenter(pageNumber);
}

// Drops presenters, scripted settings and both lists; the consent flag stays, being in
// PlayerPrefs.
void AdManager::Reset() { *this = AdManager(); }

}  // namespace Publisher
