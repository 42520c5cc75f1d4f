// CollisionHelper.cpp -- forwarding of the four contact reports.
#include "hook/CollisionHelper.h"

namespace Helpers::Collision {

// Passes each contact callback straight to the matching event within the same call, so listeners
// run while the contact's reference is still valid; nothing is stored or filtered.
void CollisionHelper::OnTriggerEnter(Engine::Collider& other) { OnTriggerEnterEvent.Invoke(other); }

void CollisionHelper::OnTriggerExit(Engine::Collider& other) { OnTriggerExitEvent.Invoke(other); }

void CollisionHelper::OnCollisionEnter(const Engine::Collision& collision) { OnCollisionEnterEvent.Invoke(collision); }

void CollisionHelper::OnCollisionExit(const Engine::Collision& collision) { OnCollisionExitEvent.Invoke(collision); }

}  // namespace Helpers::Collision
