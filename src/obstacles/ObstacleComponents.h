// ObstacleComponents.h -- the component types of the obstacle family, for the data loader.
#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Game::Obstacles {

/// Registers "ObstacleBase", "EnemyBase", "ArmedEnemy", "EnemyMan", "RiffleWeapon" and "RiffleBullet".
void RegisterObstacleComponents(Engine::ComponentRegistry& registry);

}  // namespace Game::Obstacles
