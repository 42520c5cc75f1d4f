// BrickElevator.cpp -- the platform's descent, its tip and the bricks and rope it sheds.
#include "obstacles/BrickElevator.h"

#include "engine/core/Random.h"
#include "engine/di/Container.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "hook/HookBehaviour.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "obstacles/Brick.h"
#include "obstacles/PlatformHaul.h"
#include "startup/BNUtils.h"
#include "startup/GameInstaller.h"

namespace Game::Obstacles {

bool BrickElevator::AutoPullBack() const { return true; }

ObstacleFamily BrickElevator::Family() const { return ObstacleFamily::Prop; }

ObstacleRoles BrickElevator::Roles() const { return ObstacleBase::Roles().With(ObstacleRole::Drops); }

ObstacleStatus BrickElevator::Status() const {
    // The order matters because `_tipped` is never cleared: a platform being hauled away after a
    // hook must match here first. For the same reason "tipped" comes before "descending", as a
    // hook can land while it is still coming down.
    if (_haul.IsActive()) return {.Phase = "leaving"};
    if (_tipped) return {.Phase = "tipped"};
    if (_descend.IsActive()) return {.Phase = "descending"};
    return {.Phase = _started ? "hanging" : "raised"};
}

void BrickElevator::Initialize() {
    ObstacleBase::Initialize();
    // Both moves are relative to the current height: placed at y = 3, it is raised to 13 here and
    // WaveStart brings it down to 3. Each WaveStart therefore needs exactly one Initialize before
    // it.
    Helpers::BNUtils::SetPositionY(GetNode(), GetNode().Position().y + RaiseHeight);
    _obstacleCollider = GetNode().GetComponent<Engine::Collider>();
    for (Brick* brick : _allBricks)
        if (brick) brick->Initilize();
}

void BrickElevator::WaveStart() {
    ObstacleBase::WaveStart();
    _started = true;
    _descend.Kill();
    _descend = Engine::DOMoveY(GetNode(), GetNode().Position().y - RaiseHeight, DescendTime);
}

BrickElevator::Side BrickElevator::ReleasedSideFrom(const Engine::Vector3& hand) const {
    if (!_leftPoint || !_rightPoint) return Side::None;
    const float left = Engine::Vector3::Distance(hand, _leftPoint->Position());
    const float right = Engine::Vector3::Distance(hand, _rightPoint->Position());
    // With the hand 6 from the left point and 4 from the right, the right rope is released. At 5
    // and 5 the comparison fails and the left one is.
    return left > right ? Side::Right : Side::Left;
}

void BrickElevator::Hooked(Game::Hook::Hook* hook) {
    ObstacleBase::Hooked(hook);
    // Switched off before the bricks are let go below, so this collider can't hold them up.
    if (_obstacleCollider) _obstacleCollider->SetEnabled(false);
    _tipped = true;
    Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer;
    const auto* hand = container ? container->TryResolve<Game::Hook::HookBehaviour>() : nullptr;
    // Without a hook behaviour the distances are measured from the world origin, so a side is
    // still chosen.
    const Engine::Vector3 from = hand ? hand->GetNode().Position() : Engine::Vector3::Zero();
    _released = ReleasedSideFrom(from);
    // None comes back only when a rope point is missing. Then nothing below happens: no tip, no
    // loose rope, and the bricks stay held.
    if (_released == Side::None) return;
    // The side that tips is opposite the rope that is released: when the right rope goes, the left
    // point turns to -100 degrees, otherwise the right point turns to +100.
    const bool leftTips = _released == Side::Right;
    Engine::Node* tipping = leftTips ? _leftPoint : _rightPoint;
    Engine::Weak<BrickElevator> self(this);
    _tip.Kill();
    // The tip waits 0.4 s and takes 0.4 s, so the swing starts 0.8 s after the hook. The ropes and
    // bricks below don't wait for it and are let go at once.
    _tip = Engine::DOLocalRotate(*tipping, {0, 0, leftTips ? -100.0f : 100.0f}, 0.4f)
               .SetEase(Engine::Ease::OutBack)
               .SetDelay(0.4f)
               .OnComplete([self, leftTips] {
                   BrickElevator* elevator = self.Get();
                   if (!elevator || !elevator->_rotatePivot) return;
                   Engine::Node& pivot = *elevator->_rotatePivot;
                   // Read when the tip ends, so that the swing keeps the pivot's x and y angles
                   // and changes only z.
                   const Engine::Vector3 angles = pivot.LocalEulerAngles();
                   // Swings between the pivot's present z angle and 25 degrees to one side, 2 s
                   // each way. With -1 loops it never completes, so the tween is kept in `_swing`
                   // for Disable to kill.
                   elevator->_swing = Engine::DOLocalRotate(pivot, {angles.x, angles.y, leftTips ? 25.0f : -25.0f}, 2.0f)
                                          .SetLoops(-1, Engine::LoopType::Yoyo);
               });
    // The right rope's pieces fly off at 4 to 10 units per second, the left's at only 1 to 3.
    if (leftTips) Release(_rightRopeRigidbodies, 4, 10);
    else Release(_leftRopeRigidbodies, 1, 3);
    for (Brick* brick : _allBricks)
        if (brick) brick->Enable();
}

void BrickElevator::Release(const std::vector<Engine::Rigidbody*>& rope, float minSpeed, float maxSpeed) {
    Game::Managers::LevelManager* levelManager = _levelManager.Get();
    Engine::Node* level = levelManager && levelManager->CurrentLevel ? &levelManager->CurrentLevel->GetNode() : nullptr;
    for (Engine::Rigidbody* piece : rope) {
        if (!piece) continue;
        // Made dynamic before the push, because a kinematic body ignores forces.
        piece->SetIsKinematic(false);
        // Moved under the level, keeping its world position, so the platform's swing and haul no
        // longer carry it. Without a current level it gets no parent.
        piece->GetNode().SetParent(level, true);
        // Towards world left, each piece at its own speed.
        piece->AddForce({-Engine::Random::Range(minSpeed, maxSpeed), 0, 0}, Engine::ForceMode::VelocityChange);
    }
}

void BrickElevator::Disable() {
    ObstacleBase::Disable();
    // Dropped bricks hang under the level by now, not under the platform, so hauling the platform
    // away wouldn't remove them.
    for (Brick* brick : _allBricks)
        if (brick) brick->GetNode().SetActive(false);
    // A second Disable during the haul must not start another from halfway up, and an inactive
    // platform has nothing to haul.
    if (_haul.IsActive() || !GetNode().ActiveSelf()) return;
    // Like the elevator's bob: the swing ends as it goes, rather than turning on, hidden, for good.
    _descend.Kill();
    // Killing the swing alone isn't enough: a tip still running would start a new one when it
    // completes, against the haul.
    _tip.Kill();
    _swing.Kill();
    _haul = PlatformHaul::Up(GetNode());
}

void BrickElevator::VisitFields(Engine::FieldVisitor& visitor) {
    ObstacleBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_leftPoint", _leftPoint);
    Engine::Fields::Reference(visitor, "_rightPoint", _rightPoint);
    Engine::Fields::ReferenceList(visitor, "_allBricks", _allBricks);
    Engine::Fields::ReferenceList(visitor, "_leftRopeRigidbodies", _leftRopeRigidbodies);
    Engine::Fields::ReferenceList(visitor, "_rightRopeRigidbodies", _rightRopeRigidbodies);
    Engine::Fields::Reference(visitor, "_rotatePivot", _rotatePivot);
}

}  // namespace Game::Obstacles
