// ObstacleBase.cpp -- the base operations every obstacle inherits.
#include "obstacles/ObstacleBase.h"

#include <typeinfo>
#include <vector>

#include "engine/di/Container.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "hook/HookController.h"
#include "levels/LevelManager.h"
#include "obstacles/HookCollider.h"
#include "obstacles/WaveObstacles.h"
#include "startup/BNCoroutine.h"
#include "startup/GameInstaller.h"

namespace Game::Obstacles {

using Helpers::CoroutineUtils::BNCoroutine;

// Carries an obstacle from set-up through being hooked and thrown to its death, and gives
// subclasses the default for each step. Hooked may drag along neighbours of the same class, Throw
// frees the body and arms a timer that ends in Dead, and Dead reports to listeners and the level
// manager. The flags IsHooked, IsConnectedToHook and IsDead tie these steps together. Managers and
// timer targets are held weakly, so each use checks that they still exist.
bool ObstacleBase::AutoPullBack() const { return false; }

// Hook stays set after a throw while IsHooked is cleared, so testing both keeps a thrown obstacle
// from being caught again in flight.
bool ObstacleBase::CanBeHeld() const { return !IsDead && !AutoPullBack() && !Hook && !IsHooked && !IsConnectedToHook; }

ObstacleFamily ObstacleBase::Family() const { return MustDead ? ObstacleFamily::Enemy : ObstacleFamily::Prop; }

ObstacleRoles ObstacleBase::Roles() const {
    const ObstacleFamily family = Family();
    // MustDie follows the flag, not the family: a Motocross with MustDead false is still of family
    // Enemy, yet gets none of these roles.
    return ObstacleRoles()
        .With(ObstacleRole::MustDie, MustDead)
        .With(ObstacleRole::Hostage, family == ObstacleFamily::Hostage)
        .With(ObstacleRole::Projectile, family == ObstacleFamily::Projectile)
        .With(ObstacleRole::Prop, family == ObstacleFamily::Prop)
        .With(ObstacleRole::AutoPull, AutoPullBack());
}

ObstacleStatus ObstacleBase::Status() const { return {}; }

void ObstacleBase::WaveStart() { GetNode().SetActive(true); }

void ObstacleBase::Initialize() {
    _levelManager = ResolveLevelManager();
    _hookController = ResolveHookController();
    LookAtObject = &GetNode();
}

void ObstacleBase::Hooked(Game::Hook::Hook* hook) {
    Hook = hook;
    HighlightObject();
    IsHooked = true;
    // Caught once: from now on a tap beside it belongs to whoever stands behind.
    HookCollider::SetEnabled(GetNode(), false);
    // The magnet pulls its own catch along, so it takes no neighbours.
    const Game::Hook::HookController* hookController = _hookController.Get();
    const bool specialPull = hookController && hookController->SpecialPull;
    if (MultipleHook && !specialPull) ConnectNeighbours();
}

void ObstacleBase::ConnectNeighbours() {
    std::vector<Engine::Weak<ObstacleBase>> snapshot;
    WaveObstacles::Snapshot(_levelManager.Get(), snapshot);
    // Choose first, connect after: a connection must not change who else is chosen.
    std::erase_if(snapshot, [this](const Engine::Weak<ObstacleBase>& handle) {
        // This obstacle drops out of its own list because Hooked sets IsHooked before calling
        // here. The typeid test wants the exact class, so a subclass does not match.
        const ObstacleBase* other = handle.Get();
        return !other || other->IsDead || !other->MustDead || other->IsConnectedToHook || other->IsHooked ||
               typeid(*other) != typeid(*this);
    });
    const Engine::Vector3 origin = GetNode().Position();
    for (const Engine::Weak<ObstacleBase>& handle : snapshot) {
        // Read again because ConnectToHook is virtual, and an earlier call in this loop may have
        // destroyed a later entry.
        ObstacleBase* other = handle.Get();
        if (other && Engine::Vector3::Distance(other->GetNode().Position(), origin) <= MultiHookRadius)
            other->ConnectToHook(&GetNode());
    }
}

// Hook is left unset here, so IsConnectedToHook alone marks a dragged obstacle as taken; CanBeHeld
// tests it for that reason.
void ObstacleBase::ConnectToHook(Engine::Node*) {
    IsConnectedToHook = true;
    HookCollider::SetEnabled(GetNode(), false);
}

void ObstacleBase::Throw(Engine::Vector3 force) {
    IsHooked = false;
    Engine::Weak<ObstacleBase> self(this);
    // Armed even without a rigid body, so a thrown obstacle still dies after 0.7 s. An impact may
    // kill it sooner, and the IsDead test then prevents a second report.
    BNCoroutine::Instance().Timer(ThrowDeathDelay, [self] {
        ObstacleBase* obstacle = self.Get();
        if (obstacle && !obstacle->IsDead) obstacle->Dead();
    });
    if (Engine::Rigidbody* body = OwnRigidbody()) {
        // Kinematic bodies ignore forces, so this must precede AddForce.
        body->SetIsKinematic(false);
        body->SetConstraints(Engine::RigidbodyConstraints::None);
        // A velocity change ignores mass: a force of (0, 0, 10) adds 10 units per second to a
        // light or a heavy body alike.
        body->AddForce(force, Engine::ForceMode::VelocityChange);
    }
}

void ObstacleBase::Dead() {
    DisableHighlightObject();
    // Set before the event and the level manager's call, so that both find this obstacle already
    // dead.
    IsDead = true;
    HookCollider::SetEnabled(GetNode(), false);
    OnObstacleDead.Invoke();
    // Covers a death before Initialize has run, or after the manager first resolved is gone.
    if (!_levelManager) _levelManager = ResolveLevelManager();
    if (Game::Managers::LevelManager* levelManager = _levelManager.Get()) levelManager->ObstacleDead();
}

void ObstacleBase::HighlightObject() {
    // Dead has already switched the highlight off, so lighting it later would leave the body lit.
    if (IsDead) return;
    if (auto* renderer = GetNode().GetComponent<Engine::MeshRenderer>())
        renderer->GetMaterial().SetFloat(Engine::Material::Highlight, 1);
}

void ObstacleBase::DisableHighlightObject() {
    if (auto* renderer = GetNode().GetComponent<Engine::MeshRenderer>())
        renderer->GetMaterial().SetFloat(Engine::Material::Highlight, 0);
}

void ObstacleBase::Disable() {
    // Hostages are hidden too, whatever their MustDead: a survivor leaves with her wave.
    if (MustDead || Family() == ObstacleFamily::Hostage) GetNode().SetActive(false);
}

void ObstacleBase::ExplosionDead(Engine::Vector3 explosionForce) {
    // Unlike Throw, this does not free the body, so one that is still kinematic stays where it is.
    if (Engine::Rigidbody* body = OwnRigidbody()) body->AddForce(explosionForce, Engine::ForceMode::VelocityChange);
}

void ObstacleBase::VisitFields(Engine::FieldVisitor& visitor) {
    // Only set-up values are visited; running state such as IsHooked and IsDead is left out.
    visitor.Visit("ForceToHook", ForceToHook);
    visitor.Visit("MustDead", MustDead);
    visitor.Visit("MultipleHook", MultipleHook);
    visitor.Visit("HookZ", HookZ);
}

Engine::Rigidbody* ObstacleBase::OwnRigidbody() const { return GetNode().GetComponent<Engine::Rigidbody>(); }

Game::Managers::LevelManager* ObstacleBase::ResolveLevelManager() {
    // Looked up on each call, so Dead can ask again when its handle is empty.
    Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer;
    return container ? container->TryResolve<Game::Managers::LevelManager>() : nullptr;
}

Game::Hook::HookController* ObstacleBase::ResolveHookController() {
    Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer;
    return container ? container->TryResolve<Game::Hook::HookController>() : nullptr;
}

}  // namespace Game::Obstacles
