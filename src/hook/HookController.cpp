// HookController.cpp -- the tap-to-throw procedure, the arrival handlers, the release and the swipe hand-off.
#include "hook/HookController.h"

#include <algorithm>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/di/Container.h"
#include "engine/input/PointerInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/tween/NodeTweens.h"
#include "hook/ComboUI.h"
#include "hook/Hook.h"
#include "hook/HookBehaviour.h"
#include "hook/PlayerCameraController.h"
#include "hook/PlayerController.h"
#include "hook/SwipeController.h"
#include "levels/Level.h"
#include "levels/LevelFireManager.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"
#include "obstacles/ChestModel.h"
#include "obstacles/HookCollider.h"
#include "obstacles/ObstacleBase.h"
#include "startup/BNCoroutine.h"

namespace Game::Hook {

using Game::Obstacles::ObstacleBase;

namespace {
// Where the magnet's particle effect sits relative to the hooked obstacle.
const Engine::Vector3 MagnetParticleOffset{0, 0.5f, 1};
// How close to the hooked obstacle the magnet draws a neighbour, and how fast.
constexpr float MagnetGap = 0.2f;
constexpr float MagnetMoveTime = 0.3f;
// The length the swipe vector is scaled to before the hooks read its x.
constexpr float SwipeLength = 5;
// The release delay of a chest, which stays on the rope a moment before it is pulled.
constexpr float ChestPullDelay = 0.6f;
}  // namespace

void HookController::Installer(Engine::Camera* mainCamera, Game::Controllers::SwipeController* swipeController,
                               Game::Controllers::PlayerCameraController* playerCameraController,
                               Game::Controllers::PlayerController* playerController,
                               Game::Managers::LevelManager* levelManager,
                               Game::Managers::LevelFireManager* levelFireManager, Engine::VirtualCamera*,
                               Game::UI::Models::ComboUI* comboUi) {
    _mainCamera = mainCamera;
    _swipeController = swipeController;
    _playerCameraController = playerCameraController;
    _playerController = playerController;
    _levelManager = levelManager;
    _levelFireManager = levelFireManager;
    _comboUi = comboUi;
}

void HookController::Inject(Engine::Di::Container& container) {
    // The chest room has no fire pacing and tools may leave out the combo badge; each use checks.
    container.InjectAllowingMissing(*this, &HookController::Installer);
}

void HookController::Initialize() {
    // The list is static and outlives the scene: owned by this component, and replaced on a second call.
    if (_swipeSubscription) Game::Controllers::SwipeController::OnSwipe.Unsubscribe(_swipeSubscription);
    _swipeSubscription = Game::Controllers::SwipeController::OnSwipe.Subscribe(
        [this](Game::Controllers::SwipeData data) { SwipeControllerOnOnSwipe(data); }, this);
    if (_hookBehaviour) _hookBehaviour->Initialize();
}

void HookController::Pull(Hook* hook, float delay) {
    if (!hook) return;
    ObstacleBase* obstacle = hook->HookedObstacle;
    if (obstacle) obstacle->IsHooked = false;
    OnHookReleased.Invoke();
    if (_playerController) _playerController->HandIdleAnimation(true);
    hook->Pull();
    if (_playerCameraController) _playerCameraController->StopLook(delay);
    if (obstacle && _hookBehaviour) _hookBehaviour->DisableMagnetHook();
    hook->HookedObstacle = nullptr;
}

void HookController::SwipeControllerOnOnSwipe(Game::Controllers::SwipeData swipeData) {
    if (!_isActive) return;
    Engine::Vector2& swipe = Game::Controllers::SwipeController::swipeDir;
    const float length = swipe.Magnitude();
    if (length > 0) swipe = swipe * (SwipeLength / length);
    if (_swipeController) _swipeController->Disable();
    if (_hookBehaviour) _hookBehaviour->SwipeEvent(swipeData);

    if (SpecialPull) {
        if (_specialPullParticle) {
            _specialPullParticle->Stop(true);
            Engine::Weak<Engine::Node> particle(&_specialPullParticle->GetNode());
            Helpers::CoroutineUtils::BNCoroutine::Instance().Timer(MagnetParticleOffDelay, [particle] {
                if (Engine::Node* node = particle.Get()) node->SetActive(false);
            });
        }
        SpecialPull = false;
    }
}

bool HookController::CastTapRay(const Engine::Ray& ray, Engine::RaycastHit& hit) {
    using Game::Obstacles::HookCollider;
    // Kept between taps so that a tap allocates nothing once the list has grown.
    static std::vector<Engine::RaycastHit> hits;
    Engine::Physics::RaycastAll(ray.Origin, ray.Direction, hits, RayLength, Engine::Physics::DefaultRaycastLayers,
                                Engine::QueryTriggers::Collide);
    // Nearest first: the tap targets in front of the first solid thing are candidates; a body that the
    // ray really meets is what the finger was on and wins over every target around it.
    const Engine::RaycastHit* best = nullptr;
    HookCollider::Pass bestPass;
    for (const Engine::RaycastHit& candidate : hits) {
        if (!candidate.Collider) continue;
        if (!candidate.Collider->IsTrigger()) {
            const bool onObstacle = candidate.Collider->GetNode().GetComponent<ObstacleBase>() != nullptr;
            if (!best || onObstacle) {
                hit = candidate;
                return true;
            }
            break;
        }
        if (!HookCollider::Is(*candidate.Collider)) continue;  // other triggers are looked through
        // Of targets that overlap on screen, the one whose man is nearest the finger.
        const HookCollider::Pass pass = HookCollider::Meet(*candidate.Collider, ray, candidate.Point);
        if (!best || pass.Offset < bestPass.Offset) {
            best = &candidate;
            bestPass = pass;
        }
    }
    if (!best) return false;
    hit = *best;
    hit.Point = bestPass.Landing;
    return true;
}

void HookController::HandleTap(Engine::Vector3 down, Engine::Vector3 up) {
    if (!_isActive || !_hookBehaviour || !_hookBehaviour->IsAvailable) return;
    if (Engine::Vector3::Distance(up, down) >= TapMaxDistance) return;  // a swipe, not a tap
    if (!_mainCamera) return;

    const Engine::Ray ray = _mainCamera->ScreenPointToRay(up);
    const Engine::Vector3 missPoint = ray.Origin + ray.Direction.Normalized() * MissDistance;
    Engine::RaycastHit hit;
    if (!CastTapRay(ray, hit)) {
        Engine::Weak<HookController> self(this);
        _hookBehaviour->Throw(missPoint, [self](Hook* hook) {
            if (HookController* controller = self.Get()) controller->EmptyArrival(hook);
        });
        return;
    }

    // Only the object hit itself counts: a limb's collider does not stand for its owner.
    ObstacleBase* obstacle = hit.Collider ? hit.Collider->GetNode().GetComponent<ObstacleBase>() : nullptr;
    if (obstacle && obstacle->Hook) return;  // some hook holds it, or held it

    // The chest room has no wave: a closed chest takes the hook wherever it stands, an opened one
    // ignores the tap.
    if (auto* chest = dynamic_cast<Game::Obstacles::ChestModel*>(obstacle)) {
        if (chest->IsOpened) return;
        if (_playerController) _playerController->ThrowAnimation(true);
        Engine::Weak<HookController> self(this);
        Engine::Weak<ObstacleBase> target(chest);
        _hookBehaviour->Throw(hit.Point, [self, target](Hook* hook) {
            HookController* controller = self.Get();
            if (!controller || !hook) return;
            controller->ChestArrival(hook, target.Get());
        });
        return;
    }

    const Game::LevelSystem::Level* level = _levelManager ? _levelManager->CurrentLevel : nullptr;
    Game::LevelSystem::LevelWave* wave = level ? level->CurrentWave : nullptr;
    if (!wave || wave->WaveCompleted) return;

    const bool inWave =
        obstacle && std::any_of(wave->AllObstacles.begin(), wave->AllObstacles.end(),
                                [obstacle](const Engine::Weak<ObstacleBase>& entry) { return entry.Get() == obstacle; });
    if (!obstacle || obstacle->ForceToHook || inWave) {
        if (_playerController) {
            _playerController->ThrowAnimation(true);
            if (obstacle) _playerController->HoldAnimation(false);
            else _playerController->HandIdleAnimation(false);
        }
        Engine::Weak<HookController> self(this);
        Engine::Weak<ObstacleBase> target(obstacle);
        const bool aimedAtObstacle = obstacle != nullptr;
        const Engine::Vector3 hitPoint = hit.Point;
        _hookBehaviour->Throw(hitPoint, [self, target, aimedAtObstacle, hitPoint](Hook* hook) {
            HookController* controller = self.Get();
            if (!controller) return;
            if (!aimedAtObstacle) controller->TargetArrival(hook, nullptr, hitPoint);
            else if (ObstacleBase* aimed = target.Get()) controller->TargetArrival(hook, aimed, hitPoint);
            else controller->StrayArrival(hook);  // the obstacle was destroyed while the hook flew
        });
        return;
    }

    // An obstacle of another wave: the hook flies past it and comes back.
    Engine::Weak<HookController> self(this);
    _hookBehaviour->Throw(missPoint, [self](Hook* hook) {
        if (HookController* controller = self.Get()) controller->StrayArrival(hook);
    });
}

void HookController::EmptyArrival(Hook* hook) {
    if (_hookBehaviour) _hookBehaviour->Pull(hook);
    Engine::Haptics::Play(Engine::HapticPulse::Heavy);
}

void HookController::StrayArrival(Hook* hook) {
    Engine::Haptics::Play(Engine::HapticPulse::Heavy);
    if (_hookBehaviour) _hookBehaviour->Pull(hook);
}

void HookController::ChestArrival(Hook* hook, ObstacleBase* chest) {
    Engine::Haptics::Play(Engine::HapticPulse::Medium);
    hook->HookedObstacle = chest;
    if (_playerController) _playerController->HandIdleAnimation(true);
    if (chest) chest->Hooked(hook);
    Pull(hook, ChestPullDelay);
}

void HookController::TargetArrival(Hook* hook, ObstacleBase* obstacle, Engine::Vector3 hitPoint) {
    if (!hook) return;
    if (!obstacle) {
        Engine::Haptics::Play(Engine::HapticPulse::Heavy);
        if (_decalEffect) {
            // Off and on again restarts the effect; it stays where the hook struck, on its own.
            _decalEffect->SetActive(false);
            _decalEffect->SetActive(true);
            _decalEffect->SetParent(nullptr, true);
            _decalEffect->SetPosition(hitPoint);
        }
        if (_hookBehaviour) _hookBehaviour->Pull(hook);
        return;
    }
    // Killed while the hook flew, or another hook of the same volley got there first: a corpse is no
    // catch, so the hook comes back empty and nothing counts as hooked.
    if (obstacle->IsDead || (obstacle->Hook && obstacle->Hook != hook)) {
        StrayArrival(hook);
        return;
    }

    hook->HookedObstacle = obstacle;
    Engine::Haptics::Play(Engine::HapticPulse::Light);
    const bool autoPullBack = obstacle->AutoPullBack();
    if (!autoPullBack && _levelFireManager) _levelFireManager->CanFire = true;
    // The boss raises no OnObstacleHooked once it exists; every obstacle counts as another one for now.
    OnObstacleHooked.Invoke();
    if (_comboUi) _comboUi->StartCombo();
    if (_playerCameraController) _playerCameraController->_lookAtTarget = obstacle->LookAtObject;
    hook->Hooked();
    obstacle->Hooked(hook);

    if (autoPullBack) {
        Pull(hook, 0);
        if (_playerController) {
            _playerController->PullRopeAnimation(true);
            _playerController->HandIdleAnimation(true);
        }
        return;
    }

    if (SpecialPull) PullNeighbours(hook, obstacle, hitPoint);
    if (_hookBehaviour) _hookBehaviour->GetNode().SetParent(&obstacle->GetNode(), true);
    if (_swipeController) _swipeController->Enable();
}

void HookController::PullNeighbours(Hook* hook, ObstacleBase* hooked, Engine::Vector3 hitPoint) {
    Engine::Node& hookedNode = hooked->GetNode();
    const Engine::Vector3 centre = hookedNode.Position();
    if (_specialPullParticle) {
        Engine::Node& particle = _specialPullParticle->GetNode();
        particle.SetActive(true);
        particle.SetPosition(centre + MagnetParticleOffset);
        _specialPullParticle->Play(true);
    }

    const Game::LevelSystem::Level* level = _levelManager ? _levelManager->CurrentLevel : nullptr;
    const Game::LevelSystem::LevelWave* wave = level ? level->CurrentWave : nullptr;
    if (!wave) return;
    // A copy: a neighbour's Hooked may change the wave's list.
    for (ObstacleBase* neighbour : wave->GetActiveObstacles()) {
        // Only what can hang on this hook: a bullet in flight would pull the shared hook home on
        // Hooked, and one held by another hook must keep that hook alone.
        if (neighbour == hooked || !neighbour->CanBeHeld()) continue;
        Engine::Node& node = neighbour->GetNode();
        if (Engine::Vector3::Distance(node.Position(), hitPoint) >= MagnetRadius) continue;
        node.SetParent(&hookedNode, true);
        neighbour->Hooked(hook);
        const Engine::Vector3 towards = (centre - node.Position()).Normalized();
        Engine::DOMove(node, centre + towards * MagnetGap, MagnetMoveTime);
    }
}

void HookController::VisitFields(Engine::FieldVisitor& visitor) {
    visitor.Visit("SpecialPull", SpecialPull);
    Engine::Fields::Reference(visitor, "_hookBehaviour", _hookBehaviour);
    Engine::Fields::Reference(visitor, "_specialPullParticle", _specialPullParticle);
    Engine::Fields::Reference(visitor, "_decalEffect", _decalEffect);
}

void HookController::Update() {
    if (!_isActive) return;
    Engine::PointerInput& input = GetWorld().GetSystem<Engine::PointerInput>();
    const Engine::PointerState& pointer = input.Pointer();
    // A press the interface took (a button, a menu) never becomes a tap.
    if (pointer.WentDown()) {
        _pressArmed = _hookBehaviour && _hookBehaviour->IsAvailable && !input.PressWasOverUI();
        if (_pressArmed) _firstInputPos = {pointer.Position().x, pointer.Position().y, 0};
    }
    if (!pointer.WentUp()) return;
    const bool armed = _pressArmed;
    _pressArmed = false;
    if (armed) HandleTap(_firstInputPos, {pointer.Position().x, pointer.Position().y, 0});
}

void HookController::OnDestroy() {
    if (_swipeSubscription) Game::Controllers::SwipeController::OnSwipe.Unsubscribe(_swipeSubscription);
    _swipeSubscription = 0;
}

}  // namespace Game::Hook
