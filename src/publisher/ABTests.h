// ABTests.h -- the player's A/B test groups: drawn once per install, overridable for testing.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Publisher {

struct ABTestInfo {
    const char* Name;
    int GroupCount;  ///< groups are numbered 1..GroupCount
};

/// A group is a stable function of the install id (stored under "install_id") and the test name,
/// so a player stays in the same group for as long as the install lives. Overrides win.
class ABTests {
public:
    static constexpr const char* InstallIdKey = "install_id";

    /// The tests the game reads and how many groups each has.
    static const std::vector<ABTestInfo>& KnownTests();

    /// The group of `testName`; 0 for a test the game does not know (it falls into every "else"). Drawn
    /// once per store binding and then kept: views ask at every wave, and reading the store each time would
    /// cost a string or two per question.
    int GroupFor(const std::string& testName);
    void SetOverride(const std::string& testName, int group) { _overrides[testName] = group; }
    void ClearOverrides() { _overrides.clear(); }
    /// The install id, created and stored on first use.
    std::string InstallId();
    /// Makes a new install id come from `seed` instead of the system's entropy (seeded runs repeat).
    void SetSeed(std::optional<uint64_t> seed) {
        _seed = seed;
        _drawn.clear();
    }

private:
    std::map<std::string, int> _overrides;
    std::optional<uint64_t> _seed;
    // The groups drawn, by index in KnownTests (0: not drawn yet), and the store binding they came from.
    std::vector<int> _drawn;
    uint64_t _drawnFor = 0;
};

}  // namespace Publisher
