// Hook.h -- one hook of the player's hand: flies to a point on its rope, holds, and comes home.
#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Engine {
class AudioSource;
class Node;
class Rigidbody;
class Rope;
}  // namespace Engine

namespace Game::Audio {
class AudioManager;
}
namespace Game::Managers {
class LevelManager;
}
namespace Game::Obstacles {
class ObstacleBase;
}
namespace Game::Models {
class ArrowSkinController;
}
namespace Game::User {
class UserDataManager;
}

namespace Game::Hook {

class HookController;

/// Where a hook is in its cycle; read by automation and tests.
enum class HookPhase { Closed, InHand, FlyingOut, Holding, Returning };

/// States: Closed -> InHand (Open) -> FlyingOut (Throw) -> Holding (the arrival handler hooked
/// something) or straight to Returning (it did not) -> InHand when the return move ends. A return that
/// ends after the wave completed leaves the hook in the hand but not available.
///
/// The hook's node sits under the hook controller's node while in the hand (its rest pose there is
/// captured by Initialize) and under the level's node while out, so it stays put while the rig runs.
class Hook : public Engine::Component {
public:
    /// Arrival within this distance of the target counts, as does reaching the target's depth.
    static constexpr float ArrivalDistance = 0.2f;
    /// Seconds the hand end of the rope takes to reach its out or rest position.
    static constexpr float HandPointMoveTime = 0.2f;
    /// Seconds past its flight time after which a hook that has not arrived (something knocked it off its
    /// line, or its target was out of reach) gives up and comes home empty instead of flying for ever.
    static constexpr float FlightMargin = 0.5f;
    /// The heads grow by this while the hook is out, so it reads on a target ten metres away.
    static constexpr float HeadScaleOut = 2.5f;

    /// Authored initial value; Open, Close and the flight set it.
    bool IsAvailable = false;
    /// The obstacle this hook holds, or null. Written by the hook controller; cleared by its Pull and
    /// by this hook when the obstacle dies.
    Game::Obstacles::ObstacleBase* HookedObstacle = nullptr;
    /// The arrival handler of the current throw.
    std::function<void(Hook*)> OnHookComplete;

    void Installer(HookController* hookController, Game::Managers::LevelManager* levelManager,
                   Game::User::UserDataManager* userDataManager, Game::Audio::AudioManager* audioManager);
    void Inject(Engine::Di::Container& container) override;

    /// Captures the rest poses of the hook and the rope's hand end, then shows the chosen head.
    void Initialize();
    /// Shows a copy of the player's arrow head under `_arrowHeadPoint`, named WornHeadName, in place of
    /// the authored head (hidden) and of an earlier pick (destroyed). Without arrow skins, a head point
    /// or a stored head the catalogue knows, the head stays as it is.
    void ChangeArrowHead();
    static constexpr const char* WornHeadName = "WornArrowHead";
    void EnableMagnetHook();
    void DisableMagnetHook();

    /// Sends the hook to `hitPoint`; `onHookComplete` runs with this hook on arrival.
    void Throw(Engine::Vector3 hitPoint, std::function<void(Hook*)> onHookComplete);
    /// The rope turns elastic: the hook has taken hold of an obstacle.
    void Hooked();
    /// Brings the hook home; available again at the end of the move while the wave runs.
    void Pull();
    /// The rope turns inextensible: the held obstacle is being flung.
    void ThrowObstacle();
    void Close();
    void Open();
    /// Frees a hook that came home after its wave had completed; called when the next wave starts, so
    /// a hook that was still out at a wave's end is not lost for the rest of the level.
    void Reopen();

    HookPhase Phase() const { return _phase; }
    Engine::Rope* GetRope() const { return _rope; }
    Engine::Rigidbody* GetRigidbody() const { return _rigidbody; }
    /// The point of the current (or last) throw, world space.
    const Engine::Vector3& ThrowTarget() const { return _throwTarget; }
    /// Whether the hanging loop is playing (from a held arrival to the next Pull).
    bool IsHangingSoundPlaying() const;

    /// "IsAvailable", "_rope", "_rigidbody", "_ropeGoingStrechScale", "_ropeHookedStrechScale",
    /// "_throwSpeed", "_ropeHandPoint", "_targetHandPointPos", "_defaultHook", "_magnetHook", "_arrowHeadPoint".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    /// Finds the body and rope when the data left them unset, and takes the rest pose if Initialize
    /// has not run yet.
    void Awake() override;
    void Update() override;

private:
    void Arrive();
    void CaptureRestPose();
    /// The node the hook rests under: the hook controller's, else the one it was authored under.
    Engine::Node* HomeNode() const;
    /// End of the return move: free again unless the wave has completed meanwhile.
    void FinishReturn();
    void SetCompliance(float compliance);
    /// Tweens both heads (the shown one and the other) to `scale` over `duration` seconds.
    void ScaleHeads(float scale, float duration);
    /// Moves both heads `metres` back along the hook from their rest place under it (0 puts them back).
    void SetHeadsBack(float metres);

    HookController* _hookController = nullptr;
    Game::Managers::LevelManager* _levelManager = nullptr;
    Game::User::UserDataManager* _userDataManager = nullptr;
    Game::Audio::AudioManager* _audioManager = nullptr;

    Engine::Rope* _rope = nullptr;
    Engine::Rigidbody* _rigidbody = nullptr;
    Engine::Node* _ropeHandPoint = nullptr;
    Engine::Node* _defaultHook = nullptr;
    Engine::Node* _magnetHook = nullptr;
    Engine::Node* _arrowHeadPoint = nullptr;
    Engine::Weak<Game::Models::ArrowSkinController> _arrowSkins;
    float _ropeGoingStrechScale = 0.0009f;
    float _ropeHookedStrechScale = 2.5f;
    float _throwSpeed = 0.25f;
    Engine::Vector3 _targetHandPointPos;
    Engine::Vector3 _initialHandPos;
    Engine::Vector3 _hookStartPoint;
    Engine::Vector3 _hookStartEuler;
    Engine::Vector3 _throwTarget;
    bool _ropeThrowed = false;
    bool _restCaptured = false;
    HookPhase _phase = HookPhase::InHand;
    // Where the hook flies while it has no body to carry it (velocity, units per second).
    Engine::Vector3 _flightVelocity;
    // Game seconds since the throw, while it flies.
    float _flightSeconds = 0;
    Engine::Weak<Engine::Node> _authoredParent;
    // The playing hanging loop; the source dies with the scene.
    Engine::Weak<Engine::AudioSource> _hangingSound;
};

}  // namespace Game::Hook
