// Elevator.cpp -- the platform's descent and its endless bob.
#include "obstacles/Elevator.h"

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "obstacles/PlatformHaul.h"
#include "startup/BNUtils.h"

namespace Game::Obstacles {

// Moves a platform through its wave with three tweens on the same height. Initialize lifts it,
// WaveStart lowers it and then lets it bob, and Disable stops both and hauls it away. Status reads
// its phase from whichever tween is active.
bool Elevator::AutoPullBack() const { return true; }

ObstacleFamily Elevator::Family() const { return ObstacleFamily::Prop; }

void Elevator::Initialize() {
    ObstacleBase::Initialize();
    Helpers::BNUtils::SetPositionY(GetNode(), GetNode().Position().y + RaiseHeight);
}

void Elevator::WaveStart() {
    ObstacleBase::WaveStart();
    _descend.Kill();
    _bob.Kill();
    // Undoes the lift made in Initialize: a platform placed at y = 3 waits at 13 and comes down to
    // 3.
    const float inPlace = GetNode().Position().y - RaiseHeight;
    Engine::Weak<Elevator> self(this);
    _descend = Engine::DOMoveY(GetNode(), inPlace, DescendTime).OnComplete([self, inPlace] {
        Elevator* elevator = self.Get();
        if (!elevator) return;
        // With the defaults it goes from 3 to 1.5 in 2 s and back in 2 more.
        elevator->_bob = Engine::DOMoveY(elevator->GetNode(), inPlace - elevator->_height, elevator->_speed)
                             .SetEase(Engine::Ease::Linear)
                             .SetLoops(-1, Engine::LoopType::Yoyo);
    });
}

void Elevator::Disable() {
    ObstacleBase::Disable();
    if (_haul.IsActive() || !GetNode().ActiveSelf()) return;
    // Killing the descent also keeps its completion from starting a bob against the haul.
    _descend.Kill();
    _bob.Kill();
    _haul = PlatformHaul::Up(GetNode());
}

ObstacleStatus Elevator::Status() const {
    if (_haul.IsActive()) return {.Phase = "leaving"};
    if (_bob.IsActive()) return {.Phase = "bobbing"};
    return {.Phase = _descend.IsActive() ? "descending" : "raised"};
}

void Elevator::VisitFields(Engine::FieldVisitor& visitor) {
    ObstacleBase::VisitFields(visitor);
    visitor.Visit("_height", _height);
    visitor.Visit("_speed", _speed);
}

}  // namespace Game::Obstacles
