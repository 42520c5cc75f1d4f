// StoneRoll.cpp -- the stone's launch, its spin, its damping and the dust at its foot.
#include "obstacles/StoneRoll.h"

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"

namespace Game::Obstacles {

// Rolls a ball along a straight track once its wave starts, with a dust emitter kept at its foot.
// OnEnable finds the body and the dust and waits for the wave; Roll frees the body and gives the
// first push; Update then renews the speed each frame until the track is covered, after which drag
// brings the ball to rest. `_rolled` is set once and not cleared, while `_onTrack` marks the
// driven stretch, and CurrentPhase reads both.
void StoneRoll::OnEnable() {
    _body = GetNode().GetComponent<Engine::Rigidbody>();
    if (_dust && !_dustParticles) {
        _dustParticles = _dust->GetComponent<Engine::ParticleSystem>();
        // Out from under the ball, which turns as it rolls: the dust keeps to the street.
        if (_dust->Parent() == &GetNode()) _dust->SetParent(GetNode().Parent(), true);
        if (_dustParticles) _dustParticles->Stop(true, true);
    }
    Engine::Weak<StoneRoll> self(this);
    _waveStart.WatchOnce(*this, [self] {
        if (StoneRoll* roll = self.Get()) roll->Roll();
    });
}

// A sphere takes its size from the largest scale axis: radius 0.5 at scale (2, 1, 1) gives 1. It
// must not be zero, since Drive divides by it.
float StoneRoll::Radius() const {
    const auto* sphere = GetNode().GetComponent<Engine::SphereCollider>();
    const Engine::Vector3 scale = GetNode().LocalScale();
    const float largest = std::max({scale.x, scale.y, scale.z});
    return sphere ? sphere->Radius() * largest : 0.5f;
}

void StoneRoll::Roll() {
    if (_rolled || !_body) return;
    _rolled = true;
    _waveStart.Stop();
    // With no track or no speed the ball stays as it was, yet counts as rolled. This also keeps a
    // zero track length out of the divisions in Update.
    if (_roll.Magnitude() <= 0 || _speed <= 0) return;
    _start = GetNode().Position();
    _onTrack = true;
    _body->SetIsKinematic(false);
    Drive(_speed);
}

void StoneRoll::Drive(float speed) {
    const Engine::Vector3 along = _roll.Normalized() * speed;
    const Engine::Vector3 now = _body->Velocity();
    // The vertical speed is left to the body, so gravity still acts on it. For 4 m/s along x and
    // radius 0.5, the spin below is (0, 0, -8) rad/s.
    _body->SetVelocity({along.x, now.y, along.z});
    // Rolling, not sliding: the spin that keeps the contact point still.
    _body->SetAngularVelocity(Engine::Vector3::Cross(Engine::Vector3::Up(), along) * (1.0f / Radius()));
}

StoneRoll::Phase StoneRoll::CurrentPhase() const {
    if (!_rolled || !_body) return Phase::Waiting;
    // On the track it counts as rolling whatever its momentary speed, so a collision does not make
    // the dust flicker.
    if (_onTrack) return Phase::Rolling;
    return _body->Velocity().Magnitude() > RestSpeed ? Phase::Rolling : Phase::Resting;
}

const char* StoneRoll::PhaseName(Phase phase) {
    switch (phase) {
        case Phase::Waiting: return "waiting";
        case Phase::Rolling: return "rolling";
        case Phase::Resting: return "resting";
    }
    return "waiting";
}

void StoneRoll::Update() {
    if (!_rolled || !_body) return;
    if (_onTrack) {
        const float length = _roll.Magnitude();
        // Progress is the offset projected onto the track, so sideways drift does not count.
        const float travelled = Engine::Vector3::Dot(GetNode().Position() - _start, _roll) / length;
        if (travelled >= length) {
            _onTrack = false;
            _body->SetDrag(StopDrag);
            _body->SetAngularDrag(StopDrag);
        } else {
            // On a 6 m track at 4 m/s, the speed is 2 at 3 m; at 5 m the formula gives 0.67, which
            // is raised to 1.
            Drive(std::max(_speed * (1 - travelled / length), MinTrackSpeed));
        }
    }
    if (!_dust) return;
    const Engine::Vector3 at = GetNode().Position();
    _dust->SetPosition({at.x, at.y - Radius(), at.z});
    if (!_dustParticles) return;
    const bool rolling = CurrentPhase() == Phase::Rolling;
    // Play and Stop are called only when the emitter's state disagrees with the phase, not every
    // frame.
    if (rolling && !_dustParticles->IsEmitting()) _dustParticles->Play(true);
    else if (!rolling && _dustParticles->IsEmitting()) _dustParticles->Stop(true);
}

void StoneRoll::VisitFields(Engine::FieldVisitor& visitor) {
    visitor.Visit("_roll", _roll);
    visitor.Visit("_speed", _speed);
    Engine::Fields::Reference(visitor, "_dust", _dust);
}

}  // namespace Game::Obstacles
