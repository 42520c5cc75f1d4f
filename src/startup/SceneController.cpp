// SceneController.cpp -- the level-index ranges of the play scenes.
#include "startup/SceneController.h"

#include "engine/scene/World.h"
#include "startup/BNUtils.h"
#include "startup/LevelIndex.h"

namespace Game::Controllers {

namespace {
// Picks the play scene for the saved level when the component starts: the level id wraps to an
// index, a table maps that to a scene name, and the world loads it.
struct SceneRange {
    int LastIndex;  // inclusive
    const char* Scene;
};
// Rows must ascend by LastIndex because the first match wins: index 12 fails 11, then passes 21
// and gives NewLevels_2.
constexpr SceneRange SceneRanges[] = {
    {11, "NewLevels_1"}, {21, "NewLevels_2"}, {39, "NewLevels_3"}, {55, "NewLevels_4"},
    {69, "NewLevels_5"}, {85, "AirportScene"}, {99, "SnowScene"},
};
}  // namespace

const char* SceneController::SceneForLevelIndex(int levelIndex) {
    for (const SceneRange& range : SceneRanges)
        if (levelIndex <= range.LastIndex) return range.Scene;
    // Reached only for an index above 99.
    return SceneRanges[std::size(SceneRanges) - 1].Scene;
}

bool SceneController::ChangeScene() {
    const int levelIndex = LevelIndexFromLevelId(Helpers::BNUtils::GetLevelId());
    Engine::World::Current().LoadScene(SceneForLevelIndex(levelIndex));
    return false;
}

void SceneController::Start() { ChangeScene(); }

}  // namespace Game::Controllers
