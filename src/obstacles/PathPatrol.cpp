// PathPatrol.cpp -- the forth-and-back legs of a patrol.
#include "obstacles/PathPatrol.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"

namespace Game::Obstacles {

// Walks a node along a route and back by chaining tweens. SetRoute prepares both directions and
// the time per leg, Start plays the first leg, and each finished leg starts the opposite one until
// Stop kills it.
void PathPatrol::SetRoute(std::vector<Engine::Vector3> points, float length, float speed) {
    _forth = std::move(points);
    _back.assign(_forth.rbegin(), _forth.rend());
    // A length of 12 at speed 3 gives 4 seconds; zero marks a route that Start refuses.
    _legDuration = (_forth.size() >= 2 && speed > 0) ? length / speed : 0;
}

void PathPatrol::Start(Engine::Node& node) {
    _leg.Kill();
    if (_legDuration <= 0) return;
    Leg(node, false);
}

void PathPatrol::Stop() { _leg.Kill(); }

void PathPatrol::Leg(Engine::Node& node, bool back) {
    _returning = back;
    Engine::Weak<PathPatrol> self(this);
    Engine::Weak<Engine::Node> walker(&node);
    _leg = Engine::DOPath(node, back ? _back : _forth, _legDuration, Engine::PathType::Linear, 10)
               .SetEase(Engine::Ease::Linear)
               .SetLookAt(LookAhead)
               .OnComplete([self, walker, back] {
                   // Either the patrol or the node may be gone by now, and then the chain ends.
                   PathPatrol* patrol = self.Get();
                   Engine::Node* target = walker.Get();
                   if (!patrol || !target) return;
                   // The finished leg is gone already: the next one simply follows.
                   patrol->Leg(*target, !back);
               });
}

}  // namespace Game::Obstacles
