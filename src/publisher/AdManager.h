// AdManager.h -- rewarded adverts and the consent screen, simulated locally.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Publisher {

/// Callers ask IsRewardedAdAvailable() first and act only when the reward callback gets true.
/// Callbacks may run after their caller's scene is gone: they must capture weak handles.
class AdManager {
public:
    static constexpr const char* ConsentKey = "consent_applies";

    /// Shows the advert for a placement and calls `finish(rewarded)` once, now or later.
    using Presenter = std::function<void(const std::string& source, std::function<void(bool)> finish)>;

    static AdManager& Instance();

    bool IsRewardedAdAvailable() const;
    /// Shows a rewarded advert for the placement `source`. `rewardedCallback` gets true when the player
    /// earned the reward, false when the advert was closed early or could not be shown; `closedCallback`
    /// runs after it in either case. Without a presenter (headless) it resolves at once with the
    /// scripted result.
    void ShowRewardedAd(const std::string& source, std::function<void(bool)> rewardedCallback,
                        std::function<void()> closedCallback = nullptr);
    /// Whether the privacy consent rules apply to this player (given on the command line, or stored).
    bool DoesConsentApply() const;
    void DisplayConsentScreen(int pageNumber);

    // --- the local simulation ---------------------------------------------------------------------
    void SetAvailable(bool available) { _available = available; }
    void SetScriptedReward(bool rewarded) { _scriptedReward = rewarded; }
    /// Stores that consent applies, for this run and the next ones.
    void SetConsentApplies(bool applies);
    /// The on-screen advert; nullptr returns to resolving at once.
    void SetPresenter(Presenter presenter) { _presenter = std::move(presenter); }
    /// The on-screen consent screen, shown at the page asked for; nullptr only records the requests.
    void SetConsentPresenter(std::function<void(int pageNumber)> presenter) {
        _consentPresenter = std::move(presenter);
    }
    /// Placements shown so far, oldest first.
    const std::vector<std::string>& ShownPlacements() const { return _shown; }
    /// Pages of the consent screen opened so far.
    const std::vector<int>& ConsentScreens() const { return _consentScreens; }
    void Reset();

private:
    bool _available = true;
    bool _scriptedReward = true;
    Presenter _presenter;
    std::function<void(int)> _consentPresenter;
    std::vector<std::string> _shown;
    std::vector<int> _consentScreens;
};

}  // namespace Publisher
