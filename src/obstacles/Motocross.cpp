// Motocross.cpp -- the bike's wait, ride, hook, throw and death.
#include "obstacles/Motocross.h"

#include "audio/AudioManager.h"
#include "audio/AudioType.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/di/Container.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "hook/HookController.h"
#include "obstacles/MotocrossCharacter.h"
#include "obstacles/ObstacleLayers.h"
#include "startup/BNCoroutine.h"
#include "startup/GameInstaller.h"

namespace Game::Enemy {

using Game::Obstacles::ObstacleLayers;
using Helpers::CoroutineUtils::BNCoroutine;

// Moves the bike from waiting aside, through its wave's start and a delayed ride, to being hooked,
// thrown, knocked loose or dead. Initialize sets the watch that leads to StartWave, and timers
// from there start the ride and stop the wheels. Bike and rider act on each other: throwing either
// knocks the bike loose while the rider is still aboard, and each one's Dead calls the other's,
// with IsDead ending the exchange. Phase turns the flags left by these calls into one state.
Game::Obstacles::ObstacleFamily Motocross::Family() const { return Game::Obstacles::ObstacleFamily::Enemy; }

void Motocross::Initialize() {
    // The base must run first: it resolves the level manager that the wave watch below is given.
    ObstacleBase::Initialize();
    _rigidbody = OwnRigidbody();
    _collider = nullptr;
    std::vector<Engine::BoxCollider*> boxes;
    GetNode().GetComponents(boxes);
    // The last box that is not a trigger wins. Triggers are the tap target, so KnockLoose must not
    // shrink them.
    for (Engine::BoxCollider* box : boxes)
        if (!box->IsTrigger()) _collider = box;
    _animator = GetNode().GetComponent<Engine::Animator>();
    Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer;
    _audioManager = container ? container->TryResolve<Game::Audio::AudioManager>() : nullptr;
    if (_animator) _animator->SetTrigger(_comeLeft ? LeftTrigger : RightTrigger);
    _ride.Place(GetNode(), _comeLeft, _rideDistance);
    Engine::Weak<Motocross> self(this);
    _waveStart.Watch(*this, _levelManager.Get(), [self] {
        if (Motocross* bike = self.Get()) bike->StartWave();
    });
}

void Motocross::StartWave() {
    _waveStart.Stop();
    if (IsDead) return;
    _wheelRotateAnim.Kill();
    _wheelRotateAnim = Engine::Tweens::CreateSequence();
    // Both turns start at time 0, so the wheels spin in step, and a missing wheel is skipped.
    // Linear easing keeps the speed even where the loop restarts.
    for (Engine::Node* wheel : {_frontWheel, _backWheel})
        if (wheel)
            _wheelRotateAnim.Insert(
                0, Engine::DOLocalRotate(*wheel, {360, 0, 0}, WheelTurnTime, Engine::RotateMode::FastBeyond360)
                       .SetEase(Engine::Ease::Linear));
    _wheelRotateAnim.SetLoops(-1, Engine::LoopType::Restart).SetLink(*this);
    if (Game::Audio::AudioManager* audio = _audioManager.Get())
        _engineSound = audio->PlayAudio(Game::Audio::AudioType::MotocrossEngine, true);
    Engine::Weak<Motocross> self(this);
    // With the default delay of 1 s the ride starts 1 s after the wave and the wheels stop at 2.5
    // s, since the second timer is armed only when the ride begins.
    BNCoroutine::Instance().Timer(_movementDelay, [self] {
        Motocross* bike = self.Get();
        if (!bike || bike->IsDead || bike->_loose) return;
        if (bike->_animator) bike->_animator->SetTrigger(MoveTrigger);
        bike->_ride.Start(bike->GetNode(), WheelsStopAfter);
        BNCoroutine::Instance().Timer(WheelsStopAfter, [self] {
            if (Motocross* stopped = self.Get()) stopped->_wheelRotateAnim.Kill();
        });
    });
}

void Motocross::Hooked(Game::Hook::Hook* hook) {
    if (_animator) _animator->SetEnabled(false);
    _ride.Stop();
    // The base calls the HighlightObject override below, which lights every renderer in the list.
    ObstacleBase::Hooked(hook);
    ObstacleLayers::MoveTo(GetNode(), ObstacleLayers::Hooked);
    if (_motocrossCharacter) ObstacleLayers::MoveTo(_motocrossCharacter->GetNode(), ObstacleLayers::Hooked);
}

void Motocross::Throw(Engine::Vector3 force) {
    _thrown = true;
    // Must come before the base Throw, which clears IsHooked; after it the rope would not be
    // pulled back.
    if (IsHooked)
        if (Game::Hook::HookController* hookController = _hookController.Get())
            hookController->Pull(Hook, ThrowPullDelay);
    // A rider already flung off flies on his own throw: his timer, or the bike's death, ends him.
    if (_motocrossCharacter && !_motocrossCharacter->IsDead && _motocrossCharacter->Phase() != RiderPhase::Off) {
        // Throw goes before Dead because it frees his body: his Dead switches off the collider of
        // a body that is still kinematic.
        _motocrossCharacter->Throw(force * RiderThrowFactor);
        _motocrossCharacter->Dead();
    }
    // The rider's Dead may already have killed the bike. The push still applies, and the base's
    // death timer then finds IsDead set and does nothing.
    ObstacleBase::Throw(force);
}

void Motocross::Dead() {
    if (IsDead) return;
    if (_animator) _animator->SetEnabled(false);
    _ride.Stop();
    if (_rigidbody) {
        _rigidbody->SetIsKinematic(false);
        _rigidbody->SetConstraints(Engine::RigidbodyConstraints::None);
    }
    ObstacleLayers::MoveTo(GetNode(), ObstacleLayers::Default);
    StopEngine();
    _wheelRotateAnim.Kill();
    // Sets IsDead before the rider is told. His Dead calls this one again, and without the flag
    // the two would call each other without end.
    ObstacleBase::Dead();
    if (_motocrossCharacter) _motocrossCharacter->Dead();
}

void Motocross::KnockLoose(Engine::Vector3 torque) {
    // A second call would halve the box again: a side of 2 goes to 1, then to 0.5.
    if (_loose) return;
    _loose = true;
    if (_collider) _collider->SetSize(_collider->Size() * 0.5f);
    if (_animator) _animator->SetEnabled(false);
    _ride.Stop();
    StopEngine();
    _wheelRotateAnim.Kill();
    if (!_rigidbody) return;
    // A kinematic body does not react to torque, so it is freed first.
    _rigidbody->SetIsKinematic(false);
    _rigidbody->SetConstraints(Engine::RigidbodyConstraints::None);
    _rigidbody->AddTorque(torque, Engine::ForceMode::Force);
}

void Motocross::StopEngine() {
    if (Engine::AudioSource* engine = _engineSound.Get()) engine->Stop();
    // KnockLoose and Dead both come here; with the handle empty, the second call has nothing to
    // stop.
    _engineSound.Reset();
}

bool Motocross::EngineRunning() const {
    const Engine::AudioSource* engine = _engineSound.Get();
    return engine && engine->IsPlaying();
}

void Motocross::HighlightObject() {
    if (!IsDead) SetRendererHighlight(1);
}

void Motocross::DisableHighlightObject() { SetRendererHighlight(0); }

void Motocross::SetRendererHighlight(float value) {
    for (Engine::MeshRenderer* renderer : _meshRenderers)
        if (renderer) renderer->GetMaterial().SetFloat(Engine::Material::Highlight, value);
}

// Several flags can be set at once, so the order decides. A bike thrown with its rider aboard is
// thrown, loose and dead, and reports Dead; one that only lost its rider reports Loose.
BikePhase Motocross::Phase() const {
    if (IsDead) return BikePhase::Dead;
    if (IsHooked) return BikePhase::Hooked;
    if (_thrown) return BikePhase::Thrown;
    if (_loose) return BikePhase::Loose;
    if (_ride.IsRiding()) return BikePhase::Riding;
    if (_ride.Arrived()) return BikePhase::Standing;
    return BikePhase::Waiting;
}

Game::Obstacles::ObstacleStatus Motocross::Status() const {
    // Indexed by the BikePhase value, so the names must keep the order of the enum.
    static constexpr const char* Names[] = {"waiting", "riding", "standing", "hooked", "loose", "thrown", "dead"};
    return {.Phase = Names[static_cast<int>(Phase())]};
}

void Motocross::VisitFields(Engine::FieldVisitor& visitor) {
    ObstacleBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_motocrossCharacter", _motocrossCharacter);
    Engine::Fields::Reference(visitor, "_frontWheel", _frontWheel);
    Engine::Fields::Reference(visitor, "_backWheel", _backWheel);
    visitor.Visit("_movementDelay", _movementDelay);
    visitor.Visit("_comeLeft", _comeLeft);
    Engine::Fields::ReferenceList(visitor, "_meshRenderers", _meshRenderers);
    visitor.Visit("_rideDistance", _rideDistance);
}

}  // namespace Game::Enemy
