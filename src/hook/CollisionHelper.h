// CollisionHelper.h -- relays its node's physics contacts to listeners elsewhere (a parent's component).
#pragma once

#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Component.h"

namespace Helpers::Collision {

/// A contact list: the engine's callback list with the contact as its argument.
template <class Arg>
using ContactEvent = Engine::BasicEvent<Arg>;

/// Sits on a body's node (a ragdoll's main bone, a falling weight) and re-raises the contacts the
/// physics reports there, so the component that owns the body can react without living on that node.
/// The collision record is only valid during the callback: keep Weak handles, not its pointers.
class CollisionHelper : public Engine::Component {
public:
    /// The other collider of a trigger contact that began.
    ContactEvent<Engine::Collider&> OnTriggerEnterEvent;
    /// The other collider of a trigger contact that ended.
    ContactEvent<Engine::Collider&> OnTriggerExitEvent;
    ContactEvent<const Engine::Collision&> OnCollisionEnterEvent;
    ContactEvent<const Engine::Collision&> OnCollisionExitEvent;

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionExit(const Engine::Collision& collision) override;
};

}  // namespace Helpers::Collision
