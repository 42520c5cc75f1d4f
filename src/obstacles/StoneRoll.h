// StoneRoll.h -- sets a stone ball rolling along its track when its own wave starts, with dust at its foot.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "obstacles/OwnWaveStart.h"

namespace Engine {
class Node;
class ParticleSystem;
class Rigidbody;
}  // namespace Engine

namespace Game::Obstacles {

/// Beside a StoneBall on the ball's own node. The ball waits, held still, until its wave starts; then
/// physics takes it: it rolls along `_roll` (the track, from where it stands), starting at `_speed` and
/// slowing evenly towards the track's end, spun as a ball rolling that fast. Along the track its speed
/// is held, so what it runs into (a man standing his ground is as firm as a wall to it) never bounces it
/// back: it rolls on through him. Past the end it is left to physics and comes to rest. A dust emitter
/// stays at the ball's foot (it is moved out from under the turning ball) and puffs while it rolls.
class StoneRoll : public Engine::Component {
public:
    /// Slower than this, the ball counts as resting and the dust stops.
    static constexpr float RestSpeed = 0.3f;
    /// The least speed it keeps along the track, so it always reaches the end.
    static constexpr float MinTrackSpeed = 1.0f;
    /// Damping once past the end: it stops within about a metre.
    static constexpr float StopDrag = 2.0f;

    enum class Phase { Waiting, Rolling, Resting };
    Phase CurrentPhase() const;
    /// "waiting", "rolling", "resting".
    static const char* PhaseName(Phase phase);

    /// Lets it go now, as its wave's start does.
    void Roll();
    const Engine::Vector3& Track() const { return _roll; }

    /// "_roll" (the track: world offset from the start to where it comes to rest), "_speed" (m/s at
    /// the start, > 0), "_dust" (a node holding a particle system, moved to the ball's foot).
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float Radius() const;
    /// Sets the ball moving along the track at `speed`, spinning to match.
    void Drive(float speed);

    Engine::Vector3 _roll{6, 0, 0};
    float _speed = 4.0f;
    Engine::Node* _dust = nullptr;
    Engine::Rigidbody* _body = nullptr;
    Engine::ParticleSystem* _dustParticles = nullptr;
    OwnWaveStart _waveStart;
    bool _rolled = false;
    bool _onTrack = false;
    Engine::Vector3 _start;
};

}  // namespace Game::Obstacles
