// BikeRide.cpp -- the ride in from the side.
#include "obstacles/BikeRide.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"

namespace Game::Obstacles {

void BikeRide::Place(Engine::Node& node, bool fromLeft, float distance) {
    if (!_placed) _end = node.Position();
    _placed = true;
    // The street runs along +z: left is -x. The bike's own forward is its +z.
    const float side = fromLeft ? -1.0f : 1.0f;
    node.SetPosition(_end + Engine::Vector3{side * distance, 0, 0});
    node.SetRotation(Engine::Quaternion::Euler(0, fromLeft ? 90.0f : -90.0f, 0));
}

void BikeRide::Start(Engine::Node& node, float seconds) {
    if (!_placed || _stopped || _arrived) return;
    _ride.Kill();
    Engine::Weak<BikeRide> self(this);
    _ride = Engine::DOMove(node, _end, seconds).SetEase(Engine::Ease::OutQuad).OnComplete([self] {
        if (BikeRide* ride = self.Get()) ride->_arrived = true;
    });
}

void BikeRide::Stop() {
    _stopped = true;
    _ride.Kill();
}

}  // namespace Game::Obstacles
