// Key.cpp -- the key's flight, its catch and its collection.
#include "obstacles/Key.h"

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "hook/HookController.h"
#include "hook/SimplePath.h"
#include "obstacles/Zeplin.h"
#include "startup/GameInstaller.h"
#include "startup/KeyCollectedEvent.h"
#include "startup/UserDataManager.h"

namespace Game::Obstacles {

// Flies a node round a looping path until a hook stops it, then turns the throw into a collected
// key. Initialize gathers the collider, services and path points, Hooked ends the flight, and
// Throw does the release, death, count and announcement in that order. The zeppelin, path and
// services may each be missing, and the steps that need them are then skipped.
ObstacleRoles Key::Roles() const { return ObstacleBase::Roles().With(ObstacleRole::Collectible); }

void Key::Initialize() {
    ObstacleBase::Initialize();
    if (_zeplin) _zeplin->Initialize();
    _collider = GetNode().GetComponent<Engine::Collider>();
    if (Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer) {
        _signalBus = container->TryResolve<Engine::Di::SignalBus>();
        _userDataManager = container->TryResolve<Game::User::UserDataManager>();
    }

    _pathPoints = _path ? _path->GetPoints() : std::vector<Engine::Vector3>{};
    // Killed before the empty-path return, so initializing again without points leaves no earlier
    // flight running.
    _tween.Kill();
    if (_pathPoints.empty()) return;
    _tween = Engine::DOPath(GetNode(), _pathPoints, FlightDuration, Engine::PathType::Linear, 10)
                 .SetEase(Engine::Ease::Linear)
                 .SetLookAt(LookAhead)
                 .SetLoops(-1, Engine::LoopType::Restart);
}

void Key::Hooked(Game::Hook::Hook* hook) {
    ObstacleBase::Hooked(hook);
    if (_collider) _collider->SetEnabled(false);
    _tween.Kill();
}

void Key::Throw(Engine::Vector3 force) {
    // Keeps one key from being counted and announced twice when a second throw arrives after its
    // death.
    if (IsDead) return;
    IsHooked = false;
    if (Game::Hook::HookController* hookController = _hookController.Get()) hookController->Pull(Hook, PullDelay);
    Dead();
    if (_zeplin) _zeplin->Release(force);
    if (_userDataManager) _userDataManager->KeyCollected();
    // Fired last, so listeners run after the key is dead, the zeppelin is released and
    // KeyCollected has returned.
    if (_signalBus) _signalBus->Fire(Game::Signals::KeyCollectedEvent{_keyObj});
}

void Key::HighlightObject() {
    if (!IsDead) SetHullHighlight(1);
}

// Unlike switching on, this has no IsDead test, so a highlight set while the key lived can still
// be cleared after its death.
void Key::DisableHighlightObject() { SetHullHighlight(0); }

void Key::SetHullHighlight(float value) {
    if (!_zeplin) return;
    if (auto* renderer = _zeplin->GetNode().GetComponent<Engine::MeshRenderer>())
        renderer->GetMaterial().SetFloat(Engine::Material::Highlight, value);
}

void Key::VisitFields(Engine::FieldVisitor& visitor) {
    ObstacleBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_keyObj", _keyObj);
    Engine::Fields::Reference(visitor, "_zeplin", _zeplin);
    Engine::Fields::Reference(visitor, "_path", _path);
}

}  // namespace Game::Obstacles
