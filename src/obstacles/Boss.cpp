// Boss.cpp -- the boss's walk in, his launcher turn and the health bar that blasts wear down.
#include "obstacles/Boss.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/ActiveRagdoll.h"
#include "engine/animation/Animator.h"
#include "engine/di/Container.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "hook/PlayerController.h"
#include "hook/SimplePath.h"
#include "obstacles/RPGWeapon.h"
#include "obstacles/RagdollDeath.h"
#include "startup/BNCoroutine.h"
#include "startup/BNUtils.h"
#include "startup/GameInstaller.h"

namespace Game::Enemy {

using Helpers::CoroutineUtils::BNCoroutine;

bool Boss::AutoPullBack() const { return true; }

Game::Obstacles::ObstacleFamily Boss::Family() const { return Game::Obstacles::ObstacleFamily::Boss; }

void Boss::Initialize() {
    ArmedEnemy::Initialize();
    // Looked up once and kept as a weak handle. With no container or no player, Fire skips the
    // turn and still launches.
    if (Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer)
        _playerController = container->TryResolve<Game::Controllers::PlayerController>();
    // _maxHealth is the divisor of the bar's fill in ExplosionDead, so a field loaded as 0 must
    // not get through. Raising it to 1 leaves a boss who dies of the first blast.
    if (_maxHealth < 1) {
        Engine::Log::Error("Boss on '" + GetNode().Path() + "': field \"_maxHealth\" must be >= 1, got " +
                           std::to_string(_maxHealth) + "; using 1");
        _maxHealth = 1;
    }
}

void Boss::WaveStart() {
    ArmedEnemy::WaveStart();
    // Overwrites whatever "_currentHealth" was loaded with, so the loaded value lasts only until
    // the wave starts. It relies on Initialize having already raised a bad _maxHealth.
    _currentHealth = _maxHealth;
    SetFill(1.0f);
    if (_healthCanvas) _healthCanvas->SetActive(true);
    if (!_path) return;
    _movementTween.Kill();
    // The tween's callback holds a weak handle, not `this`, because he may be destroyed before the
    // walk ends.
    Engine::Weak<Boss> self(this);
    _movementTween = Engine::DOPath(GetNode(), _path->GetPoints(), PathDuration, Engine::PathType::Linear, 10)
                         .SetEase(Engine::Ease::Linear)
                         .SetLookAt(PathLookAhead)
                         .OnComplete([self] {
                             if (Boss* boss = self.Get()) boss->Trigger("idle");
                         });
}

void Boss::Fire() {
    Trigger("riffle_shoot");
    if (Game::Controllers::PlayerController* player = _playerController.Get()) {
        Engine::Vector3 toPlayer = player->GetNode().Position() - GetNode().Position();
        // Height is dropped so that he turns only about the vertical axis and doesn't lean towards
        // a higher or lower player. If almost nothing is left, the player is straight above or
        // below, there is no direction to face and he keeps his heading.
        toPlayer.y = 0;
        if (toPlayer.Magnitude() > 1e-4f) {
            // The arguments are x then z because a yaw of 0 faces +z. A player at offset (3, 0, 3)
            // gives 45 degrees, one at (3, 0, 0) gives 90.
            const float yaw = std::atan2(toPlayer.x, toPlayer.z) * 180.0f / 3.14159265f;
            Engine::DORotate(GetNode(), {0, yaw, 0}, AimTime);
        }
    }
    Engine::Weak<Boss> self(this);
    // The second timer is set inside the first, so "move" comes 1.0 + 0.6 = 1.6 s after Fire. Each
    // step checks again that he exists and lives: death in the first second cancels both the
    // missile and "move", death in the next 0.6 s only "move". Without an `_rpg` nothing is
    // launched, but "move" still follows.
    BNCoroutine::Instance().Timer(LaunchDelay, [self] {
        Boss* boss = self.Get();
        if (!boss || boss->IsDead) return;
        if (boss->_rpg) boss->_rpg->Fire(1);
        BNCoroutine::Instance().Timer(MoveDelay, [self] {
            if (Boss* shooter = self.Get(); shooter && !shooter->IsDead) shooter->Trigger("move");
        });
    });
}

void Boss::ExplosionDead(Engine::Vector3 force) {
    if (IsDead) return;
    _currentHealth = std::max(0, _currentHealth - 1);
    // Blasts can come faster than the bar moves. The old tween is dropped and the new one starts
    // from _healthFill, the fill as drawn now, so the bar carries on without a jump.
    _healthBarAnimation.Kill();
    Engine::Weak<Boss> self(this);
    // The cast makes this a float division: 2 of 3 points gives 0.667, where whole numbers would
    // give 0.
    _healthBarAnimation = Engine::Tweens::Float(_healthFill, static_cast<float>(_currentHealth) / _maxHealth,
                                                HealthBarTime, [self](float fill) {
                                                    if (Boss* boss = self.Get()) boss->SetFill(fill);
                                                });
    Helpers::BNUtils::Log(*this, "Health " + std::to_string(_currentHealth) + "/" + std::to_string(_maxHealth),
                          &GetNode());
    if (_currentHealth > 0) return;
    // Runs before the slide below because it kills the walk, which would otherwise move the same
    // node at the same time.
    Dead();
    Helpers::BNUtils::Log(*this, "Dead!!", &GetNode());
    ArmedEnemy::ExplosionDead(force);
    Game::Obstacles::RagdollDeath::Apply(_ragdoll, true);
    // Only the direction of the force counts. A force of (0, 0, 20) and one of (0, 0, 200) both
    // slide him 5 units along +z. A force near zero has no usable direction, so he stays where he
    // is.
    const Engine::Vector3 push = force.Magnitude() > 1e-6f ? force.Normalized() * DeathSlide : Engine::Vector3{};
    Engine::DOMove(GetNode(), GetNode().Position() + push, DeathSlideTime);
}

void Boss::Dead() {
    if (IsDead) return;
    if (_healthCanvas) _healthCanvas->SetActive(false);
    _movementTween.Kill();
    EnemyBase::Dead();
}

void Boss::LateUpdate() {
    // ActiveInHierarchy also covers a bar hidden through one of its parents; there is no point in
    // turning what isn't drawn.
    if (!_healthCanvas || !_healthCanvas->ActiveInHierarchy()) return;
    if (const Engine::Camera* camera = Engine::Camera::Main()) {
        // Faces the camera the way a sign does: its front points away from the viewer. Turned again only
        // when the camera or the bar has moved or turned (with him) since.
        const Engine::Vector3 from = camera->GetNode().Position();
        const Engine::Vector3 at = _healthCanvas->Position();
        if (from == _billboardFrom && at == _billboardAt &&
            Engine::Quaternion::Approximately(_healthCanvas->Rotation(), _billboardTurn))
            return;
        // The target is the camera's position mirrored through the bar. With the camera at z = 0
        // and the bar at z = 10 it looks at z = 20, away from the viewer.
        _healthCanvas->LookAt(at + (at - from));
        _billboardFrom = from;
        _billboardAt = at;
        // Read back after LookAt, since the check above compares against the rotation the bar
        // ended up with. When his own turn carries the bar round, this no longer matches and the
        // bar is turned again.
        _billboardTurn = _healthCanvas->Rotation();
    }
}

void Boss::SetFill(float fill) {
    // Stored before the check for a bar, so HealthFill and the start of the next tween stay right
    // without one.
    _healthFill = fill;
    if (!_healthBar) return;
    Engine::Vector3 scale = _healthBar->LocalScale();
    // A negative scale would draw the bar mirrored, so an undershoot stops at an empty bar.
    scale.x = std::max(0.0f, fill);
    _healthBar->SetLocalScale(scale);
}

void Boss::Trigger(const char* name) {
    if (_animator) _animator->SetTrigger(name);
}

void Boss::VisitFields(Engine::FieldVisitor& visitor) {
    ArmedEnemy::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_rigidbody", _rigidbody);
    Engine::Fields::Reference(visitor, "_ragdoll", _ragdoll);
    Engine::Fields::Reference(visitor, "_animator", _animator);
    visitor.Visit("_maxHealth", _maxHealth);
    visitor.Visit("_currentHealth", _currentHealth);
    Engine::Fields::Reference(visitor, "_path", _path);
    Engine::Fields::Reference(visitor, "_rpg", _rpg);
    Engine::Fields::Reference(visitor, "_healthCanvas", _healthCanvas);
    Engine::Fields::Reference(visitor, "_healthBar", _healthBar);
}

}  // namespace Game::Enemy
