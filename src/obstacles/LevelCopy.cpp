// LevelCopy.cpp -- cloning a template under the current level.
#include "obstacles/LevelCopy.h"

#include <memory>

#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeCloner.h"
#include "engine/scene/Scene.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"

namespace Game::Obstacles {

// Clones a template, hangs the copy in the scene tree and hands back a plain pointer. The tree
// owns the copy from then on; with neither a level nor a scene to take it, the copy is destroyed
// on return. The caller still has to activate it.
Engine::Node* LevelCopy::Make(Engine::Node& source, Game::Managers::LevelManager* levelManager,
                              const std::string& who) {
    std::string error;
    std::unique_ptr<Engine::Node> copy = Engine::NodeCloner::Clone(source, error);
    if (!copy) {
        Engine::Log::Error(who + ": cannot copy '" + source.Path() + "': " + error);
        return nullptr;
    }
    // Kept inactive until its owner has placed and listed it, so nothing of it runs at the template's spot.
    copy->SetActive(false);
    const Engine::Vector3 position = source.Position();
    const Engine::Quaternion rotation = source.Rotation();
    Game::LevelSystem::Level* level = levelManager ? levelManager->CurrentLevel : nullptr;
    Engine::Node* node = nullptr;
    if (level) node = level->GetNode().AddChild(std::move(copy));
    else if (Engine::Scene* scene = source.GetScene()) node = scene->AdoptRoot(std::move(copy));
    if (!node) return nullptr;
    // Set after attaching, because these are world values: the parent's own transform would
    // otherwise shift the copy away from the template's pose.
    node->SetPosition(position);
    node->SetRotation(rotation);
    return node;
}

void LevelCopy::NameInWave(Engine::Node& copy, Game::Managers::LevelManager* levelManager) {
    Game::LevelSystem::Level* level = levelManager ? levelManager->CurrentLevel : nullptr;
    // The count is 0 without a level or wave. It tells copies apart only if each is listed before
    // the next is named.
    const size_t listed = level && level->CurrentWave ? level->CurrentWave->AllObstacles.size() : 0;
    copy.SetName(copy.Name() + "_" + std::to_string(listed));
}

}  // namespace Game::Obstacles
