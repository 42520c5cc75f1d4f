// ObstacleComponents.cpp -- data names of the obstacle components.
#include "obstacles/ObstacleComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "obstacles/ArmedEnemy.h"
#include "obstacles/ChestModel.h"
#include "obstacles/EnemyBase.h"
#include "obstacles/EnemyMan.h"
#include "obstacles/Key.h"
#include "obstacles/Barrel.h"
#include "obstacles/Building.h"
#include "obstacles/EnemyBase.h"
#include "obstacles/EnemyMan.h"
#include "obstacles/GiftBox.h"
#include "obstacles/ObstacleBase.h"
#include "obstacles/RiffleBullet.h"
#include "obstacles/RiffleWeapon.h"
#include "obstacles/RiflemanOutfit.h"
#include "obstacles/Zeplin.h"
#include "obstacles/Scaffolding.h"
#include "obstacles/SnowMan.h"
#include "obstacles/SnowManPiece.h"
#include "obstacles/WoodenBox.h"
#include "obstacles/WoodenScaffold.h"
#include "obstacles/Boss.h"
#include "obstacles/Drone.h"
#include "obstacles/Helicopter.h"
#include "obstacles/HelicopterMissile.h"
#include "obstacles/RPGWeapon.h"
#include "obstacles/HostageBase.h"
#include "obstacles/HostageWoman.h"
#include "obstacles/PatrolEnemy.h"
#include "obstacles/PatrolHostage.h"
#include "obstacles/SpeechBubble.h"
#include "obstacles/WalkingEnemy.h"
#include "obstacles/ShieldedEnemy.h"
#include "obstacles/AutoKillCollider.h"
#include "obstacles/StoneBall.h"
#include "obstacles/Brick.h"
#include "obstacles/BrickElevator.h"
#include "obstacles/Elevator.h"
#include "obstacles/SkyWeight.h"
#include "obstacles/Truck.h"
#include "obstacles/Motocross.h"
#include "obstacles/MotocrossCharacter.h"
#include "obstacles/StoneRoll.h"
#include "obstacles/PendulumSwing.h"
#include "obstacles/BoneMount.h"

namespace Game::Obstacles {

// Ties the obstacle classes to the strings by which the data loader asks for them. It makes one
// pass over the given registry, handing it a class and a text name at a time, and keeps no state
// of its own. The text equals the class name without its namespace, so classes from the Enemy,
// Weapons and Hostage namespaces share one flat set of names with the props, and a new name must
// differ from those already listed. The strings are plain literals: renaming a class leaves its
// data name as it was.
void RegisterObstacleComponents(Engine::ComponentRegistry& registry) {
    registry.Register<ObstacleBase>("ObstacleBase");
    registry.Register<Game::Enemy::EnemyBase>("EnemyBase");
    registry.Register<Game::Enemy::ArmedEnemy>("ArmedEnemy");
    registry.Register<Game::Enemy::EnemyMan>("EnemyMan");
    // The data name is spelled with the double f of the class. Correcting the spelling in the
    // string alone would leave data that still says "RiffleWeapon" without a match.
    registry.Register<Game::Weapons::RiffleWeapon>("RiffleWeapon");
    registry.Register<RiffleBullet>("RiffleBullet");
    registry.Register<RiflemanOutfit>("RiflemanOutfit");
    registry.Register<Zeplin>("Zeplin");
    registry.Register<Key>("Key");
    registry.Register<ChestModel>("ChestModel");
    registry.Register<Barrel>("Barrel");
    registry.Register<WoodenBox>("WoodenBox");
    registry.Register<WoodenScaffold>("WoodenScaffold");
    registry.Register<Scaffolding>("Scaffolding");
    registry.Register<SnowMan>("SnowMan");
    registry.Register<SnowManPiece>("SnowManPiece");
    registry.Register<GiftBox>("GiftBox");
    registry.Register<Building>("Building");
    registry.Register<Game::Enemy::Boss>("Boss");
    registry.Register<Game::Enemy::Helicopter>("Helicopter");
    registry.Register<HelicopterMissile>("HelicopterMissile");
    registry.Register<Game::Weapons::RPGWeapon>("RPGWeapon");
    registry.Register<Game::Enemy::Drone>("Drone");
    registry.Register<Game::Hostage::HostageBase>("HostageBase");
    registry.Register<Game::Hostage::HostageWoman>("HostageWoman");
    // A plain component rather than an obstacle: it sits beside HostageWoman on the same node, so
    // it needs a name of its own for data to add a route to her.
    registry.Register<Game::Hostage::PatrolHostage>("PatrolHostage");
    registry.Register<Game::Hostage::SpeechBubble>("SpeechBubble");
    // Derives straight from ObstacleBase, not from EnemyBase, so code that looks for an EnemyBase
    // on the node does not find this enemy.
    registry.Register<Game::Enemy::PatrolEnemy>("PatrolEnemy");
    registry.Register<Game::Enemy::WalkingEnemy>("WalkingEnemy");
    registry.Register<Game::Enemy::ShieldedEnemy>("ShieldedEnemy");
    registry.Register<AutoKillCollider>("AutoKillCollider");
    registry.Register<StoneBall>("StoneBall");
    registry.Register<Brick>("Brick");
    registry.Register<BrickElevator>("BrickElevator");
    registry.Register<Elevator>("Elevator");
    registry.Register<SkyWeight>("SkyWeight");
    registry.Register<Truck>("Truck");
    registry.Register<Game::Enemy::Motocross>("Motocross");
    registry.Register<Game::Enemy::MotocrossCharacter>("MotocrossCharacter");
    registry.Register<StoneRoll>("StoneRoll");
    // Scenery motion with no obstacle behind it; its angle, period and optional body come from the
    // fields it visits, with defaults in the class.
    registry.Register<PendulumSwing>("PendulumSwing");
    registry.Register<BoneMount>("BoneMount");
}

}  // namespace Game::Obstacles
