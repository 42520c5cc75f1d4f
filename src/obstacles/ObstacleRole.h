// ObstacleRole.h -- what an obstacle is to the player, told without naming its class.
#pragma once

#include <cstdint>

namespace Game::Obstacles {

/// The kinds of hookable things the game has or will have.
enum class ObstacleFamily : uint8_t { Enemy, Boss, Projectile, Prop, Hostage };

/// What the player does with an obstacle. Several hold at once: a bullet must die, is a projectile and
/// comes back on its own.
enum class ObstacleRole : uint16_t {
    /// Counts for its wave: the wave completes only when it is dead.
    MustDie = 1 << 0,
    /// Must not be hurt: hooking, hitting or blasting it fails the level.
    Hostage = 1 << 1,
    /// Flies at the player; caught, it is sent back.
    Projectile = 1 << 2,
    /// Scenery that can be hooked and thrown, and stays after its wave.
    Prop = 1 << 3,
    /// The rope comes straight back when it is hooked; it never hangs waiting for a swipe.
    AutoPull = 1 << 4,
    /// Taken by a throw: hooked and flung, it is counted (a key).
    Collectible = 1 << 5,
    /// Opened by a hook's touch, once: the rope comes back by itself (a chest).
    Openable = 1 << 6,
    /// Blows up when hooked or hit hard, killing what stands within its range: hook it beside a group.
    Explosive = 1 << 7,
    /// Kills what it is flung into: hold it and swipe it at enemies.
    Throwable = 1 << 8,
    /// Carries obstacles that die when it is hooked.
    Carrier = 1 << 9,
    /// Crashes in a blast wherever it is flung, and a boss loses health to blasts: fling it at the boss.
    Crashes = 1 << 10,
    /// Hooked, what it holds up falls on whatever stands below it (bricks, an iron weight): hook it
    /// over enemies.
    Drops = 1 << 11,
};

/// A set of roles.
class ObstacleRoles {
public:
    constexpr ObstacleRoles() = default;
    /// These roles and `role` as well when `on`.
    constexpr ObstacleRoles With(ObstacleRole role, bool on = true) const {
        ObstacleRoles roles = *this;
        if (on) roles._bits = static_cast<uint16_t>(roles._bits | static_cast<uint16_t>(role));
        return roles;
    }
    constexpr bool Has(ObstacleRole role) const { return (_bits & static_cast<uint16_t>(role)) != 0; }
    constexpr bool operator==(const ObstacleRoles&) const = default;

private:
    uint16_t _bits = 0;
};

/// "enemy", "boss", "projectile", "prop", "hostage".
const char* ObstacleFamilyName(ObstacleFamily family);

/// Every role with its name ("must_die", "hostage", "projectile", "prop", "auto_pull", "collectible",
/// "openable", "explosive", "throwable", "carrier", "crashes", "drops"), in that order.
struct ObstacleRoleName {
    ObstacleRole Role;
    const char* Name;
};
extern const ObstacleRoleName ObstacleRoleNames[12];

}  // namespace Game::Obstacles
