// ABTests.cpp -- install id and the hash that places it in each test's groups.
#include "publisher/ABTests.h"

#include <cstdio>
#include <random>

#include "engine/platform/PlayerPrefs.h"

namespace Publisher {

namespace {

// Places an install in one group per known test by hashing its id together with the test's name.
// GroupFor tries overrides, then groups already drawn, and only then hashes; InstallId supplies
// the id and stores a new one when none exists. Changing either hash function would move existing
// installs to other groups.
uint64_t Fnv1a(const std::string& text) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

const std::vector<ABTestInfo>& ABTests::KnownTests() {
    static const std::vector<ABTestInfo> tests = {
        {"ui_v0", 2},
        {"triple_rope_v1", 3},
        {"next_button_v0", 2},
    };
    return tests;
}

std::string ABTests::InstallId() {
    using Engine::PlayerPrefs;
    std::string id = PlayerPrefs::GetString(InstallIdKey);
    if (!id.empty()) return id;
    uint64_t bits;
    // The seed matters only when no id is stored; an existing id has already been returned.
    if (_seed) {
        bits = Mix(*_seed ^ 0x696E7374616C6Cull);
    } else {
        std::random_device device;
        bits = (static_cast<uint64_t>(device()) << 32) ^ device();
    }
    // Sixteen hex digits, zero-padded, plus the terminator: 255 ends in "ff" after fourteen zeros.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
    id = text;
    PlayerPrefs::SetString(InstallIdKey, id);
    return id;
}

int ABTests::GroupFor(const std::string& testName) {
    if (auto it = _overrides.find(testName); it != _overrides.end()) return it->second;
    const std::vector<ABTestInfo>& tests = KnownTests();
    // Another store may be another install (a new session binds its own): its groups are drawn afresh.
    const uint64_t binding = Engine::PlayerPrefs::Binding();
    // The size check also catches the list that SetSeed empties.
    if (binding != _drawnFor || _drawn.size() != tests.size()) {
        _drawn.assign(tests.size(), 0);
        _drawnFor = binding;
    }
    for (size_t i = 0; i < tests.size(); ++i) {
        if (testName != tests[i].Name) continue;
        // The remainder runs from 0 to GroupCount - 1, and adding 1 keeps 0 free for "not drawn":
        // with three groups, a remainder of 2 gives group 3.
        if (_drawn[i] == 0)
            _drawn[i] = 1 + static_cast<int>(Mix(Fnv1a(InstallId() + ":" + testName)) %
                                             static_cast<uint64_t>(tests[i].GroupCount));
        return _drawn[i];
    }
    return 0;
}

}  // namespace Publisher
