// ObstacleStatus.h -- what a family of obstacles tells about itself beyond alive and hooked.
#pragma once

namespace Game::Obstacles {

/// Reported by the automation state in each obstacle's entry; unset members are left out.
struct ObstacleStatus {
    /// The stage of its own behaviour: "waiting", "walking", "striking", "patrolling", ...
    const char* Phase = nullptr;
    /// Whether the armour is still on: 1 on, 0 off, -1 for a kind that wears none.
    int Armor = -1;
};

}  // namespace Game::Obstacles
