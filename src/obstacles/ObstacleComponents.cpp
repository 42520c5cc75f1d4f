// ObstacleComponents.cpp -- data names of the obstacle components.
#include "obstacles/ObstacleComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "obstacles/ArmedEnemy.h"
#include "obstacles/EnemyBase.h"
#include "obstacles/ObstacleBase.h"

namespace Game::Obstacles {

void RegisterObstacleComponents(Engine::ComponentRegistry& registry) {
    registry.Register<ObstacleBase>("ObstacleBase");
    registry.Register<Game::Enemy::EnemyBase>("EnemyBase");
    registry.Register<Game::Enemy::ArmedEnemy>("ArmedEnemy");
}

}  // namespace Game::Obstacles
