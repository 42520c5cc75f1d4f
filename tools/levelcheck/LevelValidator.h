// LevelValidator.h -- loads level files through the game's own loader and checks each one.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class ComponentRegistry;
class Resources;
class SceneLoader;
}  // namespace Engine

namespace Tools::LevelCheck {

/// The verdict on one level file.
struct LevelReport {
    /// "Level_3", or the file name of a file in the level folder that is not a level.
    std::string Level;
    /// Empty when the level is fine; else the loader's message or LevelRules' problems, in order.
    std::vector<std::string> Problems;

    bool Ok() const { return Problems.empty(); }
    /// "Level_3: ok", or "Level_3: <first problem>" with " (+N more)" when there are others.
    std::string Line() const;
};

/// Builds each level as the game does ("LevelPrefabs/Level_<index>" through a SceneLoader with every
/// game component registered), so a level that passes here loads in the game; then applies LevelRules.
class LevelValidator {
public:
    static constexpr int MaxLevelIndex = 99;

    /// `dataRoot` is the game's data folder (scenes/, prefabs/, levels/).
    explicit LevelValidator(std::filesystem::path dataRoot);
    ~LevelValidator();

    LevelReport Check(int levelIndex);
    /// Every file of <dataRoot>/levels, by level index; files not named Level_<0..99>.json are reported
    /// as problems of their own.
    std::vector<LevelReport> CheckAll();

private:
    std::filesystem::path _dataRoot;
    std::unique_ptr<Engine::ComponentRegistry> _registry;
    std::unique_ptr<Engine::Resources> _resources;
    std::unique_ptr<Engine::SceneLoader> _loader;
};

}  // namespace Tools::LevelCheck
