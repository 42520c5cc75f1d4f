// Key.h -- the key that a zeppelin carries round its loop: hook it, fling it, and it is counted.
#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "obstacles/ObstacleBase.h"

namespace Engine {
class Collider;
namespace Di {
class SignalBus;
}
}  // namespace Engine

namespace Game::Models {
class SimplePath;
}
namespace Game::User {
class UserDataManager;
}

namespace Game::Obstacles {

class Zeplin;

/// Flies its path endlessly from Initialize (FlightDuration a round, straight segments, facing ahead).
/// Hooked, it stops where the hook caught it; thrown, it lets go of the hook, dies, releases the
/// zeppelin with the throw's force, counts one key (saved) and fires KeyCollectedEvent with `_keyObj`,
/// which the key counter flies into its slot. A dead key ignores further throws.
class Key : public ObstacleBase {
public:
    static constexpr float FlightDuration = 30.0f;
    static constexpr float LookAhead = 0.02f;
    /// Seconds after the throw before the camera's look is released.
    static constexpr float PullDelay = 0.2f;

    /// Collected by a throw: the key counter and the bot tell it by this role.
    ObstacleRoles Roles() const override;
    /// The base, then the zeppelin's Initialize, the own collider, the signal bus and the player's
    /// data from the play scene's container, the path's points and the endless flight.
    void Initialize() override;
    /// The base, then the collider off and the flight stopped where it is.
    void Hooked(Game::Hook::Hook* hook) override;
    void Throw(Engine::Vector3 force) override;
    /// On the zeppelin's hull, which is what the player sees of it.
    void HighlightObject() override;
    void DisableHighlightObject() override;

    /// The flight (endless until hooked).
    const Engine::Tween& Flight() const { return _tween; }
    const std::vector<Engine::Vector3>& PathPoints() const { return _pathPoints; }
    Engine::Node* KeyObj() const { return _keyObj; }
    /// The authored path (its points are read once, at Initialize).
    const Game::Models::SimplePath* Path() const { return _path; }
    Zeplin* Carrier() const { return _zeplin; }

    /// The base fields, "_keyObj", "_zeplin", "_path".
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    void SetHullHighlight(float value);

    Engine::Node* _keyObj = nullptr;
    Zeplin* _zeplin = nullptr;
    Game::Models::SimplePath* _path = nullptr;
    Engine::Collider* _collider = nullptr;
    // Both live in containers that outlast the key (the scene's and the app's).
    Engine::Di::SignalBus* _signalBus = nullptr;
    Game::User::UserDataManager* _userDataManager = nullptr;
    Engine::Tween _tween;
    std::vector<Engine::Vector3> _pathPoints;
};

}  // namespace Game::Obstacles
