// ImpactRule.cpp -- the force threshold and the two-way kill.
#include "obstacles/ImpactRule.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/World.h"
#include "obstacles/ObstacleBase.h"
#include "obstacles/ObstacleLookup.h"

namespace Game::Obstacles {

namespace {
// Turns a collision's impulse into a force and compares it with one of two limits. The calls nest:
// IsHardFor supplies the world's fixed step, the next IsHard divides by it through ForceOf, and
// the last compares. KillOnHardImpact acts on the answer.
constexpr float HardForce = 150.0f;
constexpr float PropForce = 100.0f;
}  // namespace

float ImpactRule::ForceOf(const Engine::Collision& collision, float fixedStep) {
    if (fixedStep <= 0) return 0;
    // An impulse of 3 over a 0.02 s step gives 150, which is hard for AtLeast150 and Above100 but
    // not for Above150.
    return collision.Impulse.Magnitude() / fixedStep;
}

bool ImpactRule::IsHard(float force, ImpactThreshold threshold) {
    switch (threshold) {
        case ImpactThreshold::Above150: return force > HardForce;
        case ImpactThreshold::AtLeast150: return force >= HardForce;
        case ImpactThreshold::Above100: return force > PropForce;
    }
    return false;
}

bool ImpactRule::IsHard(const Engine::Collision& collision, float fixedStep, ImpactThreshold threshold) {
    if (fixedStep <= 0) return false;
    return IsHard(ForceOf(collision, fixedStep), threshold);
}

bool ImpactRule::IsHardFor(const ObstacleBase& self, const Engine::Collision& collision, ImpactThreshold threshold) {
    return IsHard(collision, self.GetWorld().GetTime().FixedDeltaTime(), threshold);
}

bool ImpactRule::KillOnHardImpact(ObstacleBase& self, const Engine::Collision& collision) {
    if (!IsHardFor(self, collision)) return false;
    self.Dead();
    // With no other collider there is no second victim, yet the hit was hard and self has already
    // died.
    if (!collision.OtherCollider) return true;
    ObstacleBase* other = ObstacleLookup::OwnerOf(*collision.OtherCollider);
    if (other && other != &self) other->Dead();
    return true;
}

}  // namespace Game::Obstacles
