// PathPatrol.h -- walks a node along a route and back again, for ever: patrollers and walking hostages.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Node;
}

namespace Game::Obstacles {

/// One leg runs at a time: forth along the points over length / speed seconds (linear, facing 0.2 of
/// the route ahead), then back along the reversed points over the same time, then again from the start.
/// Owned by the walker (a member); its legs end with it.
class PathPatrol : public Engine::Object {
public:
    static constexpr float LookAhead = 0.2f;

    /// Reads the route once; a route of fewer than two points never walks.
    void SetRoute(std::vector<Engine::Vector3> points, float length, float speed);
    /// Kills a leg in progress and starts from the forth leg.
    void Start(Engine::Node& node);
    /// Kills the leg in progress where it is.
    void Stop();

    bool IsWalking() const { return _leg.IsActive(); }
    /// True while walking the reversed points.
    bool IsReturning() const { return _returning; }
    /// Seconds each leg takes; 0 when the route cannot be walked.
    float LegDuration() const { return _legDuration; }

private:
    void Leg(Engine::Node& node, bool back);

    std::vector<Engine::Vector3> _forth;
    std::vector<Engine::Vector3> _back;
    float _legDuration = 0;
    bool _returning = false;
    Engine::Tween _leg;
};

}  // namespace Game::Obstacles
