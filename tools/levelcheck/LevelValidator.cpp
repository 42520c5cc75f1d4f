// LevelValidator.cpp -- the level folder, the loader's verdict and the rules' verdict.
#include "levelcheck/LevelValidator.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "app/GameComponents.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "levelcheck/LevelRules.h"

namespace Tools::LevelCheck {

namespace {

/// The index of "Level_<index>.json" (no sign, no leading zeros), or -1.
int LevelIndexOf(const std::string& fileName) {
    const std::string prefix = "Level_", suffix = ".json";
    // "Level_.json" has exactly the 11 characters of prefix and suffix, so the <= refuses it and
    // at least one character is left for the digits. rfind(prefix, 0) looks at position 0 only.
    if (fileName.size() <= prefix.size() + suffix.size() || fileName.rfind(prefix, 0) != 0 ||
        fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0)
        return -1;
    const std::string digits = fileName.substr(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    // With "07" refused, an index has a single spelling, so CheckAll cannot meet two files for one
    // index. The two-character limit also keeps stoi below within range.
    if (digits.size() > 2 || (digits.size() > 1 && digits[0] == '0')) return -1;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return -1;
    return std::stoi(digits);
}

}  // namespace

std::string LevelReport::Line() const {
    if (Ok()) return Level + ": ok";
    std::string line = Level + ": " + Problems.front();
    if (Problems.size() > 1) line += " (+" + std::to_string(Problems.size() - 1) + " more)";
    return line;
}

// The loader is built on references to the registry and the resources, so both must be declared
// before it in the class: members are built in that order and destroyed in reverse. _resources
// reads the member _dataRoot, as the parameter has been moved from.
LevelValidator::LevelValidator(std::filesystem::path dataRoot)
    : _dataRoot(std::move(dataRoot)),
      _registry(std::make_unique<Engine::ComponentRegistry>()),
      _resources(std::make_unique<Engine::Resources>(_dataRoot)),
      _loader(std::make_unique<Engine::SceneLoader>(*_registry, *_resources)) {
    App::RegisterGameComponents(*_registry);
    // Level data names the game's physics layers, as in a game run.
    Engine::Physics::RegisterLayers();
}

// Defined here because the header only forward-declares the engine types, and unique_ptr needs
// them complete to delete them.
LevelValidator::~LevelValidator() = default;

LevelReport LevelValidator::Check(int levelIndex) {
    LevelReport report{"Level_" + std::to_string(levelIndex), {}};
    std::string error;
    std::unique_ptr<Engine::Node> level = _loader->InstantiatePrefab("LevelPrefabs/" + report.Level, error);
    // A level that does not load gets this one problem; the rules need a built node tree.
    if (!level) {
        // The loader names the file; the report already does when it is the level's own.
        const std::string own = "levels/" + report.Level + ".json: ";
        // A message about another file keeps its file name, since the report's name would not tell
        // it.
        report.Problems.push_back(error.rfind(own, 0) == 0 ? error.substr(own.size()) : error);
        return report;
    }
    report.Problems = LevelRules::Check(*level);
    return report;
}

std::vector<LevelReport> LevelValidator::CheckAll() {
    // Keyed by number, so Level_2 comes before Level_10; the directory's own order is unspecified.
    std::map<int, std::string> levels;
    std::vector<LevelReport> strays;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(_dataRoot / "levels", ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const std::string name = entry.path().filename().string();
        const int index = LevelIndexOf(name);
        if (index < 0 || index > MaxLevelIndex)
            strays.push_back({name, {"not a level file: levels are named Level_0.json .. Level_99.json"}});
        else
            levels.emplace(index, name);
    }
    std::vector<LevelReport> reports;
    // When the folder cannot be opened the iterator equals the end, so the loop is skipped and ec
    // still holds the reason.
    if (ec) reports.push_back({"levels", {(_dataRoot / "levels").string() + ": cannot be listed: " + ec.message()}});
    for (const auto& [index, name] : levels) reports.push_back(Check(index));
    std::sort(strays.begin(), strays.end(), [](const LevelReport& a, const LevelReport& b) { return a.Level < b.Level; });
    reports.insert(reports.end(), strays.begin(), strays.end());
    return reports;
}

}  // namespace Tools::LevelCheck
