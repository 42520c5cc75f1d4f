// BikeRide.h -- carries a vehicle in from one side of the street to where it was placed.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Node;
}

namespace Game::Obstacles {

/// The motocross's ride, held by the bike (a member). Place moves the node aside along the street's
/// width, facing where it will go; Start rides it back to where it was placed over the ride's time,
/// braking into its spot (OutQuad). Stop leaves it wherever it is.
class BikeRide : public Engine::Object {
public:
    /// Remembers the node's place as the ride's end; the node waits `distance` units to the left
    /// (`fromLeft`) or right of it, turned to face its end. A second Place keeps the first end.
    void Place(Engine::Node& node, bool fromLeft, float distance);
    /// Rides to the end in `seconds`; nothing before Place or after Stop.
    void Start(Engine::Node& node, float seconds);
    /// Kills a ride in progress and refuses a later Start: a hooked or fallen bike rides no more.
    void Stop();

    bool IsPlaced() const { return _placed; }
    bool IsRiding() const { return _ride.IsActive(); }
    /// The ride reached its end.
    bool Arrived() const { return _arrived; }
    Engine::Vector3 End() const { return _end; }

private:
    Engine::Tween _ride;
    Engine::Vector3 _end;
    bool _placed = false;
    bool _stopped = false;
    bool _arrived = false;
};

}  // namespace Game::Obstacles
