// ParticleSystem.h -- a CPU particle emitter: bursts and steady emission into a fixed pool, drawn as soft sprites.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/RenderFrame.h"
#include "engine/scene/Component.h"

namespace Engine {

class ParticleSystemRunner;

/// Where new particles start and which way they fly.
enum class ParticleShape {
    /// From the node's origin in any direction.
    Point,
    /// From a random point inside a ball of ShapeRadius, outwards from its centre.
    Sphere,
    /// From a disc of ShapeRadius across the node's forward axis, within ShapeAngle degrees of forward.
    Cone,
};

/// Local: particles ride along with the node. World: once emitted they ignore the node.
enum class ParticleSpace { Local, World };

/// Simulated by the world's ParticleSystemRunner after Update on scaled time, so a paused game freezes
/// its particles. Randomness comes from the system's own generator (field "seed"), so a seeded run
/// repeats without touching Engine::Random. The pool holds MaxParticles() particles, allocated when the
/// count is set; emission beyond it is dropped. A particle fades linearly to transparent and scales to
/// `sizeOverLife` times its start size over its lifetime. `drag` (per second) slows every particle in
/// proportion to its speed: a burst that flies out fast and hangs in the air, like dust or sparks.
///
/// A play cycle lasts `duration` seconds: `burstCount` particles at its start, then `emissionRate` per
/// second. A looping system starts a new cycle at the end; a non-looping one stops emitting and stays
/// playing until its last particle dies.
///
/// Fields: "duration", "looping", "playOnAwake", "startLifetime", "startSpeed", "startSize" (each
/// [min, max]), "startColor", "startColorTo" (each particle picks a colour between the two),
/// "emissionRate", "burstCount", "gravityModifier", "maxParticles", "shape", "shapeRadius", "shapeAngle",
/// "simulationSpace", "sizeOverLife", "drag", "additive", "seed". Values out of range are logged on Awake and
/// replaced by the defaults.
class ParticleSystem final : public Component {
public:
    static constexpr int MaxPoolSize = 10000;

    /// Starts a cycle (no effect while already emitting). Children: every ParticleSystem below this node.
    void Play(bool withChildren = true);
    /// Stops emitting; live particles finish their lives unless `clear`, which removes them at once.
    void Stop(bool withChildren = true, bool clear = false);
    /// Emits `count` particles now, playing or not (up to the pool's room).
    void Emit(int count);
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }

    int ParticleCount() const { return _count; }
    /// The live particles, in particle space; valid until the next step.
    std::span<const Particle> Particles() const { return {_pool.data(), static_cast<size_t>(_count)}; }
    int MaxParticles() const { return _maxParticles; }
    /// 1..MaxPoolSize; other values are logged and ignored. Live particles past the new size are dropped.
    void SetMaxParticles(int maxParticles);
    bool Additive() const { return _additive; }
    ParticleSpace SimulationSpace() const { return _space; }
    /// Particle space to world for drawing.
    Matrix4x4 ParticleToWorldMatrix() const;
    /// Restarts the generator: the same seed gives the same particles.
    void SetSeed(int seed);

    /// One step of `seconds` of scaled time: age, move and fade the live particles, then emit.
    void Simulate(float seconds);

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ParticleSystemRunner;

    void PlaySelf();
    void StopSelf(bool clear);
    /// Applies `action` to every ParticleSystem on the nodes below `node`.
    template <class Action>
    static void ForEachChild(Node& node, Action&& action);
    void EmitNow(int count);
    void ValidateFields();
    float NextFloat();
    float Between(const Vector2& range);

    float _duration = 5;
    bool _looping = true;
    bool _playOnAwake = true;
    Vector2 _startLifetime{1, 1};
    Vector2 _startSpeed{5, 5};
    Vector2 _startSize{0.2f, 0.2f};
    Color _startColor = Color::White();
    Color _startColorTo = Color::White();
    float _emissionRate = 10;
    int _burstCount = 0;
    float _gravityModifier = 0;
    int _maxParticles = 1000;
    ParticleShape _shape = ParticleShape::Cone;
    float _shapeRadius = 0.1f;
    float _shapeAngle = 25;
    ParticleSpace _space = ParticleSpace::World;
    float _sizeOverLife = 1;
    float _drag = 0;
    bool _additive = false;
    int _seed = 1;

    std::vector<Particle> _pool;
    int _count = 0;
    uint64_t _random = 0;
    bool _playing = false;
    bool _emitting = false;
    bool _pendingBurst = false;
    bool _playedOnAwake = false;
    float _cycleTime = 0;
    float _emissionDebt = 0;
    size_t _runnerIndex = SIZE_MAX;  // slot in the runner's list while enabled
};

}  // namespace Engine
