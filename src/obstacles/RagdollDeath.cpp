// RagdollDeath.cpp -- the two switches in their order.
#include "obstacles/RagdollDeath.h"

#include "engine/animation/ActiveRagdoll.h"

namespace Game::Obstacles {

void RagdollDeath::Apply(Engine::ActiveRagdoll* ragdoll, bool switchToActive) {
    if (!ragdoll) return;
    if (switchToActive) ragdoll->SetMode(Engine::RagdollMode::Active);
    ragdoll->SetState(Engine::RagdollState::Dead);
}

}  // namespace Game::Obstacles
