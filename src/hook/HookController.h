// HookController.h -- turns taps into hook throws, decides what an arrival does, and hands swipes on.
#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "hook/SwipeData.h"

namespace Engine {
class Camera;
struct Ray;
struct RaycastHit;
class Node;
class ParticleSystem;
class VirtualCamera;
}  // namespace Engine

namespace Game::Controllers {
class PlayerCameraController;
class PlayerController;
class SwipeController;
}  // namespace Game::Controllers
namespace Game::Managers {
class LevelFireManager;
class LevelManager;
}  // namespace Game::Managers
namespace Game::Obstacles {
class ObstacleBase;
}
namespace Game::UI::Models {
class ComboUI;
}

namespace Game::Hook {

class Hook;
class HookBehaviour;

/// Active between the level's start and its end (the level manager switches it). Each frame while
/// active: a press and release of the primary pointer less than TapMaxDistance pixels apart, not taken
/// by the interface, is a tap; a ray from the main camera picks the target and the first free hook
/// flies there. OnSwipe is handled only while active.
class HookController : public Engine::Component {
public:
    /// Pixels; a stroke this long or longer is a swipe, not a tap.
    static constexpr float TapMaxDistance = 200;
    static constexpr float RayLength = 1000;
    /// Where a hook goes when the ray meets nothing it may hook: this far along the ray.
    static constexpr float MissDistance = 10;
    /// Magnet: wave obstacles closer than this to the hit point are pulled along.
    static constexpr float MagnetRadius = 10;
    /// How long after the magnet's throw its particle effect is switched off.
    static constexpr float MagnetParticleOffDelay = 0.5f;

    /// The magnet for the next held hook. Its authored value in the play scenes is false; the magnet
    /// rewards set it.
    bool SpecialPull = true;
    /// Raised when a throw at the current wave hooks an obstacle other than the boss.
    Engine::Event OnObstacleHooked;
    /// Raised by every Pull.
    Engine::Event OnHookReleased;

    void Installer(Engine::Camera* mainCamera, Game::Controllers::SwipeController* swipeController,
                   Game::Controllers::PlayerCameraController* playerCameraController,
                   Game::Controllers::PlayerController* playerController,
                   Game::Managers::LevelManager* levelManager, Game::Managers::LevelFireManager* levelFireManager,
                   Engine::VirtualCamera* mainVirtualCamera, Game::UI::Models::ComboUI* comboUi);
    void Inject(Engine::Di::Container& container) override;

    /// Subscribes to SwipeController::OnSwipe and initialises the hooks.
    void Initialize();
    void Enable() { _isActive = true; }
    void Disable() { _isActive = false; }
    bool IsActive() const { return _isActive; }

    /// Releases `hook` and sends it home; the camera turns back after `delay` seconds.
    void Pull(Hook* hook, float delay);
    void SwipeControllerOnOnSwipe(Game::Controllers::SwipeData swipeData);

    /// The tap procedure on an explicit stroke: press at `down`, release at `up` (screen pixels; the ray
    /// goes through `up`). Nothing while inactive or while the hooks are unavailable. Update calls it
    /// with the pointer's positions; tests call it directly.
    void HandleTap(Engine::Vector3 down, Engine::Vector3 up);

    HookBehaviour* GetHookBehaviour() const { return _hookBehaviour; }

    /// What a tap's ray meets, within RayLength on every layer but "Ignore Raycast": the nearest solid
    /// collider, unless obstacle tap targets (HookCollider) lie in front of it and it is no obstacle's
    /// body; then the target whose body passes nearest the ray, reported at the point of that body
    /// where the hook lands. Other triggers are looked through. Tools that aim taps use the same query.
    static bool CastTapRay(const Engine::Ray& ray, Engine::RaycastHit& hit);

    /// "SpecialPull", "_hookBehaviour", "_specialPullParticle", "_decalEffect".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    /// Every arrival handler of the tap procedure.
    void EmptyArrival(Hook* hook);
    void StrayArrival(Hook* hook);
    void ChestArrival(Hook* hook, Game::Obstacles::ObstacleBase* chest);
    void TargetArrival(Hook* hook, Game::Obstacles::ObstacleBase* obstacle, Engine::Vector3 hitPoint);
    void PullNeighbours(Hook* hook, Game::Obstacles::ObstacleBase* hooked, Engine::Vector3 hitPoint);

    Engine::Camera* _mainCamera = nullptr;
    Game::Controllers::SwipeController* _swipeController = nullptr;
    Game::Controllers::PlayerCameraController* _playerCameraController = nullptr;
    Game::Controllers::PlayerController* _playerController = nullptr;
    Game::Managers::LevelManager* _levelManager = nullptr;
    Game::Managers::LevelFireManager* _levelFireManager = nullptr;
    Game::UI::Models::ComboUI* _comboUi = nullptr;
    HookBehaviour* _hookBehaviour = nullptr;
    Engine::ParticleSystem* _specialPullParticle = nullptr;
    Engine::Node* _decalEffect = nullptr;
    bool _isActive = false;
    Engine::Vector3 _firstInputPos;
    // A press recorded while taps were accepted; only its release may become a tap.
    bool _pressArmed = false;
    uint64_t _swipeSubscription = 0;
};

}  // namespace Game::Hook
