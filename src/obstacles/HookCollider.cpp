// HookCollider.cpp -- finding, switching and landing on an obstacle's tap target.
#include "obstacles/HookCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "obstacles/ObstacleBase.h"

namespace Game::Obstacles {

namespace {

/// The first enabled solid collider on `node`: the body the tap target surrounds.
const Engine::Collider* BodyOf(const Engine::Node& node) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        const auto* collider = dynamic_cast<const Engine::Collider*>(node.ComponentAt(i));
        if (collider && collider->Enabled() && !collider->IsTrigger()) return collider;
    }
    return nullptr;
}

/// The parameter along the segment a + t (b - a), t in [0, 1], of the point nearest the line through
/// `origin` along the unit `direction`.
float NearestOnSegment(const Engine::Vector3& a, const Engine::Vector3& b, const Engine::Vector3& origin,
                       const Engine::Vector3& direction) {
    const Engine::Vector3 segment = b - a;
    const float length2 = segment.SqrMagnitude();
    if (length2 <= 1e-8f) return 0;
    const Engine::Vector3 w = a - origin;
    const float along = Engine::Vector3::Dot(segment, direction);
    const float denominator = length2 - along * along;
    // Parallel to the ray: any point will do, the middle is as near as the rest.
    if (denominator <= 1e-8f) return 0.5f;
    const float t = (along * Engine::Vector3::Dot(direction, w) - Engine::Vector3::Dot(segment, w)) / denominator;
    return std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

bool HookCollider::Is(const Engine::Collider& collider) {
    return collider.IsTrigger() && collider.GetNode().GetComponent<ObstacleBase>() != nullptr;
}

void HookCollider::SetEnabled(Engine::Node& node, bool enabled) {
    for (size_t i = 0; i < node.ComponentCount(); ++i)
        if (auto* collider = dynamic_cast<Engine::Collider*>(node.ComponentAt(i)); collider && collider->IsTrigger())
            collider->SetEnabled(enabled);
}

HookCollider::Pass HookCollider::Meet(const Engine::Collider& target, const Engine::Ray& ray, Engine::Vector3 hitPoint) {
    const Engine::Node& node = target.GetNode();
    const Engine::Collider* body = BodyOf(node);
    if (!body) return {hitPoint, 0};
    const Engine::Vector3 scale = node.LossyScale();
    const Engine::ColliderShape shape = body->Shape({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    const Engine::Quaternion rotation = node.Rotation();
    const Engine::Vector3 centre = node.Position() + rotation * shape.Offset;
    const Engine::Vector3 direction = ray.Direction.Normalized();

    float radius = shape.Radius;
    Engine::Vector3 a = centre, b = centre;
    if (shape.Type == Engine::ColliderShape::Kind::Capsule) {
        Engine::Vector3 axis;
        axis[shape.Direction] = 1;
        const Engine::Vector3 half = rotation * axis * std::max(0.0f, shape.Height * 0.5f - radius);
        a = centre - half;
        b = centre + half;
    } else if (shape.Type == Engine::ColliderShape::Kind::Box) {
        // A box is met as the sphere inside it: near enough for where a rope ends.
        radius = std::min({shape.HalfExtents.x, shape.HalfExtents.y, shape.HalfExtents.z});
    }
    const Engine::Vector3 onAxis = Engine::Vector3::Lerp(a, b, NearestOnSegment(a, b, ray.Origin, direction));
    const float along = Engine::Vector3::Dot(onAxis - ray.Origin, direction);
    const Engine::Vector3 onRay = ray.Origin + direction * along;
    const Engine::Vector3 offset = onRay - onAxis;
    const float miss = offset.Magnitude();
    const float angle = along > 1e-4f ? miss / along : miss;
    // Beside the body: the surface point facing the ray. Through it: where the ray enters.
    if (miss >= radius) return {onAxis + offset * (radius / miss), angle};
    return {onRay - direction * std::sqrt(radius * radius - miss * miss), angle};
}

}  // namespace Game::Obstacles
