// LevelDrop.cpp -- the re-parenting under the current level.
#include "obstacles/LevelDrop.h"

#include "engine/scene/Node.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"

namespace Game::Obstacles {

void LevelDrop::IntoLevel(Game::Managers::LevelManager* levelManager, Engine::Node& node) {
    if (levelManager && levelManager->CurrentLevel) node.SetParent(&levelManager->CurrentLevel->GetNode(), true);
    else node.SetParent(nullptr, true);
}

}  // namespace Game::Obstacles
