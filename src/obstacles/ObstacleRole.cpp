// ObstacleRole.cpp -- the names of the obstacle families and roles, as automation reports them.
#include "obstacles/ObstacleRole.h"

namespace Game::Obstacles {

// Turns obstacle families and roles into fixed lower-case text, families through a switch and
// roles through a table.
const char* ObstacleFamilyName(ObstacleFamily family) {
    switch (family) {
        case ObstacleFamily::Enemy: return "enemy";
        case ObstacleFamily::Boss: return "boss";
        case ObstacleFamily::Projectile: return "projectile";
        case ObstacleFamily::Prop: return "prop";
        case ObstacleFamily::Hostage: return "hostage";
    }
    // Reached only by a value outside the five enumerators, such as one cast from a number.
    return "unknown";
}

// Rows follow the bit order of the enum; a missing row would leave a null name.
const ObstacleRoleName ObstacleRoleNames[12] = {
    {ObstacleRole::MustDie, "must_die"},      {ObstacleRole::Hostage, "hostage"},
    {ObstacleRole::Projectile, "projectile"}, {ObstacleRole::Prop, "prop"},
    {ObstacleRole::AutoPull, "auto_pull"},    {ObstacleRole::Collectible, "collectible"},
    {ObstacleRole::Openable, "openable"},     {ObstacleRole::Explosive, "explosive"},
    {ObstacleRole::Throwable, "throwable"},   {ObstacleRole::Carrier, "carrier"},
    {ObstacleRole::Crashes, "crashes"},       {ObstacleRole::Drops, "drops"},
};

}  // namespace Game::Obstacles
