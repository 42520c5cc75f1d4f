// RagdollRig.cpp -- bone discovery, the switches between kinematic and dynamic bones, the root that
// follows a limp pelvis, and velocity muscles.
#include "engine/animation/RagdollRig.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/animation/Animator.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {

/// The angular velocity (rad/s, world axes) that turns `from` into `to` in `seconds`, the short way.
Vector3 AngularVelocityBetween(const Quaternion& from, const Quaternion& to, float seconds) {
    Quaternion delta = (to * Quaternion::Inverse(from)).Normalized();
    if (delta.w < 0) delta = {-delta.x, -delta.y, -delta.z, -delta.w};
    const float sinHalf = std::sqrt(Mathf::Max(0.0f, 1 - delta.w * delta.w));
    if (sinHalf < 1e-6f) return Vector3::Zero();
    const float angle = 2 * std::atan2(sinHalf, delta.w);
    return Vector3{delta.x, delta.y, delta.z} * (angle / sinHalf / seconds);
}

/// Marks the bone's node and the nodes of its colliders, down to the next bone.
void MoveBoneToLayer(Node& node, Node& boneNode, const std::vector<Rigidbody*>& bones, int layer) {
    if (&node != &boneNode) {
        if (Rigidbody* other = node.GetComponent<Rigidbody>(); other && std::find(bones.begin(), bones.end(), other) != bones.end())
            return;
        if (!node.GetComponent<Collider>()) {
            for (size_t i = 0; i < node.ChildCount(); ++i) MoveBoneToLayer(*node.Child(i), boneNode, bones, layer);
            return;
        }
    }
    node.SetLayer(layer);
    for (size_t i = 0; i < node.ChildCount(); ++i) MoveBoneToLayer(*node.Child(i), boneNode, bones, layer);
}

}  // namespace

RagdollRig::~RagdollRig() { Mute(); }

void RagdollRig::Build(Node& rig, Node& character, World& world) {
    if (_rig) return;
    _rig = &rig;
    _root = &character;
    std::vector<Rigidbody*> found;
    for (size_t i = 0; i < rig.ChildCount(); ++i) CollectBones(*rig.Child(i), found);
    // In hierarchy order, so a parent is always posed before its children.
    std::vector<Rigidbody*> ordered;
    ordered.reserve(found.size());
    auto walk = [&](auto& self, Node& node) -> void {
        if (Rigidbody* body = node.GetComponent<Rigidbody>(); body && std::find(found.begin(), found.end(), body) != found.end())
            ordered.push_back(body);
        for (size_t i = 0; i < node.ChildCount(); ++i) self(self, *node.Child(i));
    };
    for (size_t i = 0; i < rig.ChildCount(); ++i) walk(walk, *rig.Child(i));

    _bones.resize(ordered.size());
    for (size_t i = 0; i < ordered.size(); ++i) {
        Rigidbody& body = *ordered[i];
        Node& node = body.GetNode();
        BoneState& bone = _bones[i];
        bone.Body = Weak<Rigidbody>(&body);
        bone.BindPosition = bone.TargetPosition = node.LocalPosition();
        bone.BindRotation = bone.TargetRotation = node.LocalRotation();
        for (size_t j = 0; j < i; ++j)
            if (node.IsDescendantOf(&ordered[j]->GetNode())) bone.Parent = static_cast<int>(j);  // the last is the nearest
        // While alive a tap must find the character's own capsule, never a limb; dead limbs stay out of
        // rays as well, so a body on the floor cannot be hooked again through an arm.
        MoveBoneToLayer(node, node, ordered, Physics::IgnoreRaycastLayer);
        body.SetIgnoreCollisionsWithin(&character);
    }
    for (size_t i = 0; i < _bones.size() && _rootBone < 0; ++i)
        if (_bones[i].Parent < 0 && ordered[i]->GetNode().Name() == "Pelvis") _rootBone = static_cast<int>(i);
    for (size_t i = 0; i < _bones.size() && _rootBone < 0; ++i)
        if (_bones[i].Parent < 0) _rootBone = static_cast<int>(i);
    if (_bones.empty()) return;
    _physics = &world.GetSystem<PhysicsWorld>();
    Listen();
}

void RagdollRig::CollectBones(Node& node, std::vector<Rigidbody*>& found) {
    auto add = [&](Rigidbody* body) {
        if (!body || &body->GetNode() == _rig || !body->GetNode().IsDescendantOf(_rig)) return;
        if (std::find(found.begin(), found.end(), body) == found.end()) found.push_back(body);
    };
    if (const CharacterJoint* joint = node.GetComponent<CharacterJoint>()) {
        add(node.GetComponent<Rigidbody>());
        add(joint->ConnectedBody());
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) CollectBones(*node.Child(i), found);
}

void RagdollRig::Mute() {
    if (_listening && _physics) _physics->RemoveStepListener(*this);
    _listening = false;
}

void RagdollRig::Listen() {
    if (_listening || !_physics) return;
    _physics->AddStepListener(*this);
    _listening = true;
}

void RagdollRig::SetDrive(RagdollDrive drive) {
    if (!_rig || drive == _drive) return;
    const RagdollDrive old = _drive;
    _drive = drive;
    // Without bones there is nothing to drive: the character's body and animator stay the game's.
    if (_bones.empty()) return;
    // Every other drive moves or holds the bones themselves: they are bodies of their own again first.
    if (old == RagdollDrive::Animated) LeaveRoot();
    if (IsDynamic(drive) && !IsDynamic(old)) MakeDynamic();
    if (!IsDynamic(drive) && IsDynamic(old)) MakeKinematic();
    if (drive == RagdollDrive::Limp) {
        _settledSeconds = _limpSeconds = 0;
        _rootRests = false;
        TakeRootBody();
        if (Rigidbody* pelvis = RootBone()) _rootOffset = _root->Position() - pelvis->GetNode().Position();
        _groundHits.reserve(GroundHitCapacity);
    }
    if (drive == RagdollDrive::Animated) GiveBackRootBody();
    if (drive == RagdollDrive::Held || drive == RagdollDrive::Limp) PauseAnimator(true);
    if (drive == RagdollDrive::Animated || drive == RagdollDrive::Muscled) PauseAnimator(false);
    if (drive == RagdollDrive::Animated) RideOnRoot();
}

void RagdollRig::SetHitVolume(bool on) {
    if (_hitVolume == on) return;
    _hitVolume = on;
    if (!_rig) return;
    if (on) RideOnRoot();
    else LeaveRoot();
}

bool RagdollRig::BonesRide() const {
    const Rigidbody* pelvis = RootBone();
    return pelvis && pelvis->Host();
}

void RagdollRig::RideOnRoot() {
    if (!_hitVolume || _drive != RagdollDrive::Animated || _bones.empty()) return;
    Rigidbody* host = _root->GetComponent<Rigidbody>();
    if (!host || !host->IsSimulated() || !host->IsKinematic()) return;
    for (const BoneState& bone : _bones)
        if (Rigidbody* body = bone.Body.Get(); body && body != host && body->IsSimulated() && body->IsKinematic())
            body->SetHost(host);
}

void RagdollRig::LeaveRoot() {
    for (const BoneState& bone : _bones)
        if (Rigidbody* body = bone.Body.Get(); body && body->Host()) body->SetHost(nullptr);
}

Vector3 RagdollRig::RootUnder(const Vector3& pelvisAt) {
    Vector3 target = pelvisAt + _rootOffset;
    // The pelvis's standing height above the feet holds only while the body is upright: lying down, the
    // root would sink that far under the ground. Within that height the ground below the pelvis (not
    // the character's own bodies) is where the root rests; higher up the body is in the air.
    const float standing = -_rootOffset.y;
    if (!(standing > 0)) return target;
    Physics::RaycastAll(pelvisAt, Vector3::Down(), _groundHits, standing);
    float nearest = standing;
    for (const RaycastHit& hit : _groundHits)
        if (hit.Collider && !hit.Collider->GetNode().IsDescendantOf(_root) && &hit.Collider->GetNode() != _root &&
            hit.Distance < nearest) {
            nearest = hit.Distance;
            target.y = hit.Point.y;
        }
    return target;
}

void RagdollRig::MakeDynamic() {
    for (BoneState& bone : _bones) {
        Rigidbody* body = bone.Body.Get();
        if (!body) continue;
        // A kinematic body's velocity is what its node's motion gave it over the last step.
        const Vector3 velocity = body->Velocity();
        const Vector3 angularVelocity = body->AngularVelocity();
        body->SetUseGravity(true);
        body->SetIsKinematic(false);
        body->SetVelocity(velocity);
        body->SetAngularVelocity(angularVelocity);
    }
}

void RagdollRig::MakeKinematic() {
    // The nodes already sit where the bodies are: turning kinematic there moves nothing.
    for (BoneState& bone : _bones)
        if (Rigidbody* body = bone.Body.Get()) body->SetIsKinematic(true);
}

void RagdollRig::TakeRootBody() {
    // Looked up now: game code may give the root its body at any time (a throw does).
    Rigidbody* body = _root->GetComponent<Rigidbody>();
    if (!body || _rootBodyTaken || body->IsKinematic()) return;
    // A dynamic root body would drag the root (and the bones) its own way.
    body->SetIsKinematic(true);
    _rootBody = Weak<Rigidbody>(body);
    _rootBodyTaken = true;
}

void RagdollRig::GiveBackRootBody() {
    if (!_rootBodyTaken) return;
    _rootBodyTaken = false;
    if (Rigidbody* body = _rootBody.Get()) body->SetIsKinematic(false);
}

void RagdollRig::PauseAnimator(bool paused) {
    if (paused) {
        Animator* animator = _rig->GetComponent<Animator>();
        if (!animator || !animator->Enabled() || _pausedAnimator) return;
        animator->SetEnabled(false);
        _pausedAnimator = Weak<Animator>(animator);
        return;
    }
    if (Animator* animator = _pausedAnimator.Get()) animator->SetEnabled(true);
    _pausedAnimator.Reset();
}

void RagdollRig::AddForce(const Vector3& force, ForceMode mode) {
    const bool shared = mode == ForceMode::Force || mode == ForceMode::Impulse;
    float totalMass = 0;
    if (shared)
        for (const BoneState& bone : _bones)
            if (const Rigidbody* body = bone.Body.Get()) totalMass += body->Mass();
    for (const BoneState& bone : _bones) {
        Rigidbody* body = bone.Body.Get();
        if (!body) continue;
        body->AddForce(shared ? force * (body->Mass() / totalMass) : force, mode);
    }
}

void RagdollRig::BeforeAnimation() {
    if (_drive != RagdollDrive::Muscled) return;
    for (const BoneState& bone : _bones) {
        Rigidbody* body = bone.Body.Get();
        if (!body) continue;
        body->GetNode().SetLocalPosition(bone.BindPosition);
        body->GetNode().SetLocalRotation(bone.BindRotation);
    }
}

void RagdollRig::AfterAnimation() {
    if (_drive != RagdollDrive::Muscled) return;
    for (BoneState& bone : _bones) {
        Rigidbody* body = bone.Body.Get();
        if (!body) continue;
        bone.TargetPosition = body->GetNode().LocalPosition();
        bone.TargetRotation = body->GetNode().LocalRotation();
    }
    MatchNodesToBodies();
}

void RagdollRig::MatchNodesToBodies() {
    for (const BoneState& bone : _bones)
        if (Rigidbody* body = bone.Body.Get()) body->GetNode().SetPositionAndRotation(body->Position(), body->Rotation());
    for (const BoneState& bone : _bones)
        if (Rigidbody* body = bone.Body.Get()) _physics->AcceptNodePose(*body);
}

void RagdollRig::SleepWhenSettled(float fixedSeconds) {
    // A limp body left to itself rocks and twitches its hands and feet for as long as it lies there,
    // which keeps every bone and joint of it in the solver; once it has come to rest it sleeps, and
    // whatever strikes or pushes it wakes it again.
    _limpSeconds += fixedSeconds;
    const bool late = _limpSeconds >= LateSettleAfter;
    const float speed = late ? LateSettleSpeed : SettleSpeed;
    bool awake = false, moving = false;
    for (const BoneState& bone : _bones) {
        Rigidbody* body = bone.Body.Get();
        if (!body || body->IsKinematic() || body->IsSleeping()) continue;
        awake = true;
        moving = moving || body->Velocity().SqrMagnitude() > speed * speed ||
                 (!late && body->AngularVelocity().SqrMagnitude() > SettleSpin * SettleSpin);
    }
    if (!awake || moving) {
        _settledSeconds = 0;
        return;
    }
    _settledSeconds += fixedSeconds;
    if (_settledSeconds < SettleSeconds) return;
    _settledSeconds = 0;
    for (const BoneState& bone : _bones)
        if (Rigidbody* body = bone.Body.Get()) body->Sleep();
}

void RagdollRig::OnBeforePhysicsStep(float fixedSeconds) {
    // Bones that joined the world again on their own (a character made active again) ride once more.
    if (_hitVolume && _drive == RagdollDrive::Animated && !BonesRide()) RideOnRoot();
    if (_drive != RagdollDrive::Muscled) return;
    for (const BoneState& bone : _bones) {
        Rigidbody* body = bone.Body.Get();
        if (!body) continue;
        const Node* parent = body->GetNode().Parent();
        const Quaternion parentRotation = parent ? parent->Rotation() : Quaternion::Identity();
        const Quaternion target = parentRotation * bone.TargetRotation;
        const Quaternion current = body->Rotation();
        const Vector3 spin = AngularVelocityBetween(current, target, fixedSeconds);
        body->SetAngularVelocity(Vector3::Lerp(body->AngularVelocity(), spin, _muscleStrength));
        if (bone.Parent >= 0) continue;
        // A bone with no bone above is held in place as well: it is what the character stands on.
        const Vector3 targetPosition = parent ? parent->TransformPoint(bone.TargetPosition) : bone.TargetPosition;
        const Vector3 centre = body->WorldCenterOfMass();
        const Vector3 centreOffset = Quaternion::Inverse(current) * (centre - body->Position());
        const Vector3 velocity = (targetPosition + target * centreOffset - centre) / fixedSeconds;
        body->SetVelocity(Vector3::Lerp(body->Velocity(), velocity, _muscleStrength));
    }
}

void RagdollRig::OnAfterPhysicsStep(float fixedSeconds) {
    if (_drive != RagdollDrive::Limp) return;
    SleepWhenSettled(fixedSeconds);
    const Rigidbody* pelvis = RootBone();
    if (!pelvis) return;
    // Once the root has found its place under a sleeping body, it stays there until the body wakes: the
    // ground look is most of what a crowd of bodies lying in the street costs.
    const bool asleep = pelvis->IsSleeping();
    if (asleep && _rootRests) return;
    _rootRests = asleep;
    const Vector3 target = RootUnder(pelvis->GetNode().Position());
    if (target == _root->Position()) return;
    _root->SetPosition(target);
    MatchNodesToBodies();
}

}  // namespace Engine
