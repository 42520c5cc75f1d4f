// BareMirror.h -- the bodies of a game scene copied into a plain Bullet world, the yardstick of the frame benches.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace Bench {

/// The bodies of a scene copied into a plain Bullet world: every simulated collider (solid ones of a
/// body as one compound, those of a riding body in its host's), masses, kinematic flags, velocities
/// and the ragdoll joints whose bodies are both in the world.
class BareMirror {
public:
    // Seconds in one step. Step() passes it as both the elapsed time and the fixed step, with no
    // substeps allowed, so Bullet does exactly one step per call and carries no time over.
    static constexpr float FixedStep = 0.02f;

    // The order matters: colliders fill the compounds, bodies are made from the finished
    // compounds, and joints come last because they look up both ends in _byBody.
    explicit BareMirror(const Engine::Scene& scene) {
        _world.setGravity({0, -9.81f, 0});
        std::vector<Engine::Collider*> colliders;
        scene.FindComponents(colliders);
        std::map<Engine::Rigidbody*, btCompoundShape*> compounds;
        for (Engine::Collider* collider : colliders) {
            if (!collider->IsSimulated() || collider->IsTrigger()) continue;
            const Engine::Node& node = collider->GetNode();
            // The scale goes in without its sign, so a node mirrored by -2 is measured as 2.
            const Engine::ColliderShape shape = collider->Shape(Abs(node.LossyScale()));
            btTransform pose = Pose(node.Position(), node.Rotation()) * Pose(shape.Offset, {});
            Engine::Rigidbody* body = collider->AttachedRigidbody();
            // A riding body is simulated as a part of its host: so is it here.
            if (body && body->Host()) body = body->Host();
            if (!body) {
                auto object = std::make_unique<btCollisionObject>();
                object->setCollisionShape(Own(MakeShape(shape)));
                object->setWorldTransform(pose);
                _world.addCollisionObject(object.get());
                _statics.push_back(std::move(object));
                continue;
            }
            // The reference is to the map's own slot: a body met for the first time gets a null
            // one, and the new compound is stored through it.
            btCompoundShape*& compound = compounds[body];
            if (!compound) compound = static_cast<btCompoundShape*>(Own(new btCompoundShape()));
            const Engine::Node& bodyNode = body->GetNode();
            // A child is placed relative to its body: without rotation, a body at x 5 and a
            // collider at x 7 give a child at x 2.
            compound->addChildShape(Pose(bodyNode.Position(), bodyNode.Rotation()).inverse() * pose,
                                    Own(MakeShape(shape)));
        }
        for (auto& [body, compound] : compounds) {
            const bool moving = !body->IsKinematic();
            // Bullet takes mass 0 as a body that forces do not move, so a kinematic body gets that
            // and keeps zero inertia.
            const float mass = moving ? body->Mass() : 0;
            btVector3 inertia(0, 0, 0);
            if (moving) compound->calculateLocalInertia(mass, inertia);
            const Engine::Node& node = body->GetNode();
            // The rigid body keeps plain pointers to its motion state and compound, so both are
            // held in members that outlive it.
            auto motion = std::make_unique<btDefaultMotionState>(Pose(node.Position(), node.Rotation()));
            btRigidBody::btRigidBodyConstructionInfo info(mass, motion.get(), compound, inertia);
            auto rigid = std::make_unique<btRigidBody>(info);
            if (!moving) rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            rigid->setLinearVelocity(ToBullet(body->Velocity()));
            rigid->setAngularVelocity(ToBullet(body->AngularVelocity()));
            _world.addRigidBody(rigid.get());
            _byBody[body] = rigid.get();
            _motions.push_back(std::move(motion));
            _bodies.push_back(std::move(rigid));
        }
        std::vector<Engine::CharacterJoint*> joints;
        scene.FindComponents(joints);
        for (Engine::CharacterJoint* joint : joints) {
            auto* own = joint->GetNode().GetComponent<Engine::Rigidbody>();
            auto a = _byBody.find(own);
            auto b = _byBody.find(joint->ConnectedBody());
            // A joint with no connected body is skipped here, and so is one on a riding body,
            // since _byBody holds the host in its place.
            if (a == _byBody.end() || b == _byBody.end() || !joint->IsLinked()) continue;
            // The joint node's pose is the shared pivot, written in each body's own frame:
            // unrotated bodies at x 1 and x 3 with the anchor at x 1 get offsets 0 and -2.
            const btTransform anchor = Pose(joint->GetNode().Position(), joint->GetNode().Rotation());
            auto constraint = std::make_unique<btConeTwistConstraint>(
                *a->second, *b->second, a->second->getWorldTransform().inverse() * anchor,
                b->second->getWorldTransform().inverse() * anchor);
            const float swing = joint->SwingSpan() * SIMD_RADS_PER_DEG;
            constraint->setLimit(swing, swing, joint->TwistSpan() * SIMD_RADS_PER_DEG);
            // With true, the two linked bodies do not collide with each other.
            _world.addConstraint(constraint.get(), true);
            _constraints.push_back(std::move(constraint));
        }
    }

    // The world holds plain pointers to objects that are destroyed before it, so they are taken
    // out first, constraints ahead of the bodies they refer to.
    ~BareMirror() {
        for (auto& constraint : _constraints) _world.removeConstraint(constraint.get());
        for (auto& body : _bodies) _world.removeRigidBody(body.get());
        for (auto& object : _statics) _world.removeCollisionObject(object.get());
    }

    /// One fixed step of 0.02 s, as the game steps its world.
    void Step() { _world.stepSimulation(FixedStep, 0, FixedStep); }
    size_t BodyCount() const { return _bodies.size(); }

private:
    static btVector3 ToBullet(const Engine::Vector3& v) { return {v.x, v.y, v.z}; }
    static Engine::Vector3 Abs(const Engine::Vector3& v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }
    static btTransform Pose(const Engine::Vector3& p, const Engine::Quaternion& q) {
        return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBullet(p));
    }
    static btCollisionShape* MakeShape(const Engine::ColliderShape& shape) {
        using Kind = Engine::ColliderShape::Kind;
        if (shape.Type == Kind::Sphere) return new btSphereShape(shape.Radius);
        if (shape.Type == Kind::Capsule) {
            // Bullet's capsule height is the distance between the cap centres, so both radii come
            // off: height 2 and radius 0.5 give 1. A capsule shorter than its two caps gets 0, a
            // sphere.
            const float body = std::max(0.0f, shape.Height - 2 * shape.Radius);
            if (shape.Direction == 0) return new btCapsuleShapeX(shape.Radius, body);
            if (shape.Direction == 2) return new btCapsuleShapeZ(shape.Radius, body);
            return new btCapsuleShape(shape.Radius, body);
        }
        return new btBoxShape(ToBullet(shape.HalfExtents));
    }
    // Takes ownership and hands the same pointer back. Growing the vector moves the owners, not
    // the shapes, so earlier pointers stay good.
    btCollisionShape* Own(btCollisionShape* shape) {
        _shapes.emplace_back(shape);
        return shape;
    }

    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher{&_configuration};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    // Built from the four members above, so it must stay declared after them; it is then also
    // destroyed before them.
    btDiscreteDynamicsWorld _world{&_dispatcher, &_broadphase, &_solver, &_configuration};
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btCollisionObject>> _statics;
    std::vector<std::unique_ptr<btDefaultMotionState>> _motions;
    std::vector<std::unique_ptr<btRigidBody>> _bodies;
    std::vector<std::unique_ptr<btConeTwistConstraint>> _constraints;
    std::map<Engine::Rigidbody*, btRigidBody*> _byBody;
};

}  // namespace Bench
