// ParticleSystem.cpp -- emission, the per-step simulation, field checks and the system's own generator.
#include "engine/render/ParticleSystem.h"

#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystemRunner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {

// Simulates a pool of particles whose first _count slots are live. Awake repairs the fields, sizes
// the pool and seeds the generator, in that order; OnEnable then registers with the
// ParticleSystemRunner and may start playing. Play and Stop change flags and counters, while
// Simulate moves the live particles first and emits afterwards, so a newborn stays at its spawn
// point until the next step. Emit, bursts and the steady rate all create particles through
// EmitNow, which caps them at the free slots.
constexpr float StandardGravity = 9.81f;

const char* const ShapeNames[] = {"point", "sphere", "cone"};
const char* const SpaceNames[] = {"local", "world"};

bool Finite(float value) { return std::isfinite(value); }

// Equal ends are fine and give a fixed value. With lowest 0, the range [0, 1] passes only when
// lowestIncluded is true, which is how sizes may be zero but lifetimes may not.
bool UsableRange(const Vector2& range, float lowest, bool lowestIncluded) {
    if (!Finite(range.x) || !Finite(range.y) || range.x > range.y) return false;
    return lowestIncluded ? range.x >= lowest : range.x > lowest;
}

std::string Describe(const Vector2& range) {
    return "[" + std::to_string(range.x) + ", " + std::to_string(range.y) + "]";
}

}  // namespace

// Walks the whole subtree, parents before their children. A node without a particle system is
// still descended into, so systems below it are reached.
template <class Action>
void ParticleSystem::ForEachChild(Node& node, Action&& action) {
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        Node& child = *node.Child(i);
        if (ParticleSystem* system = child.GetComponent<ParticleSystem>()) action(*system);
        ForEachChild(child, action);
    }
}

void ParticleSystem::Play(bool withChildren) {
    PlaySelf();
    if (withChildren) ForEachChild(GetNode(), [](ParticleSystem& child) { child.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    StopSelf(clear);
    if (withChildren) ForEachChild(GetNode(), [clear](ParticleSystem& child) { child.StopSelf(clear); });
}

void ParticleSystem::PlaySelf() {
    // Playing again while emitting changes nothing, so repeated calls do not restart the cycle or
    // fire another burst. Particles left from an earlier run stay alive.
    if (_emitting) return;
    _emitting = true;
    _playing = true;
    _pendingBurst = true;
    _cycleTime = 0;
    _emissionDebt = 0;
}

void ParticleSystem::StopSelf(bool clear) {
    _emitting = false;
    _playing = false;
    _pendingBurst = false;
    if (clear) _count = 0;
}

void ParticleSystem::Emit(int count) {
    if (count < 0) {
        Log::Error("ParticleSystem::Emit on '" + GetNode().Path() + "': count must be >= 0, got " + std::to_string(count));
        return;
    }
    EmitNow(count);
}

void ParticleSystem::SetMaxParticles(int maxParticles) {
    if (maxParticles < 1 || maxParticles > MaxPoolSize) {
        Log::Error("ParticleSystem::SetMaxParticles: expected 1.." + std::to_string(MaxPoolSize) + ", got " +
                   std::to_string(maxParticles));
        return;
    }
    _maxParticles = maxParticles;
    _pool.resize(static_cast<size_t>(maxParticles));
    // Shrinking drops the particles past the new end; _count must follow, as it is used to index
    // the pool.
    if (_count > maxParticles) _count = maxParticles;
}

Matrix4x4 ParticleSystem::ParticleToWorldMatrix() const {
    return _space == ParticleSpace::Local ? GetNode().LocalToWorldMatrix() : Matrix4x4::Identity();
}

void ParticleSystem::SetSeed(int seed) {
    // The seed is widened through uint32_t so that a negative one does not sign-extend into the
    // upper half.
    _seed = seed;
    // Any seed, zero included, must leave the generator with set bits.
    _random = static_cast<uint64_t>(static_cast<uint32_t>(seed)) * 0x9E3779B97F4A7C15ull + 0xD1B54A32D192ED03ull;
}

float ParticleSystem::NextFloat() {
    // xorshift64*: small, fast and good enough for looks.
    _random ^= _random >> 12;
    _random ^= _random << 25;
    _random ^= _random >> 27;
    const uint64_t bits = _random * 0x2545F4914F6CDD1Dull;
    // The top 24 bits fit a float exactly, so the result runs from 0 to 16777215/16777216 and
    // never reaches 1.
    return static_cast<float>(bits >> 40) * (1.0f / 16777216.0f);
}

float ParticleSystem::Between(const Vector2& range) { return range.x + (range.y - range.x) * NextFloat(); }

void ParticleSystem::EmitNow(int count) {
    // Requests beyond the free slots are dropped, not queued: with 1000 slots and 990 live, a
    // burst of 30 adds 10.
    const int room = _maxParticles - _count;
    if (count > room) count = room;
    if (count <= 0) return;
    const bool local = _space == ParticleSpace::Local;
    const Node& node = GetNode();
    const Matrix4x4& nodeToWorld = node.LocalToWorldMatrix();
    const Quaternion rotation = node.Rotation();
    const float coneTan = std::tan(_shapeAngle * Mathf::Deg2Rad);
    for (int k = 0; k < count; ++k) {
        // A uniform direction on the sphere from two draws.
        const float z = 2 * NextFloat() - 1;
        const float angle = 2 * Mathf::Pi * NextFloat();
        const float ring = std::sqrt(Mathf::Max(0.0f, 1 - z * z));
        Vector3 direction{ring * std::cos(angle), ring * std::sin(angle), z};
        Vector3 offset;
        if (_shape == ParticleShape::Sphere) {
            // The cube root spreads points evenly through the volume; a plain draw would crowd the
            // centre. A draw of 0.125 lands at half the radius.
            offset = direction * (_shapeRadius * std::cbrt(NextFloat()));
        } else if (_shape == ParticleShape::Cone) {
            const float discAngle = 2 * Mathf::Pi * NextFloat();
            // The square root does the same for the disc's area: a draw of 0.25 lands at half the
            // radius.
            const float discRadius = std::sqrt(NextFloat());
            const Vector3 across{std::cos(discAngle) * discRadius, std::sin(discAngle) * discRadius, 0};
            offset = across * _shapeRadius;
            // Points on the disc fan out towards the cone's rim: the edge flies at the full angle.
            direction = (Vector3::Forward() + across * coneTan).Normalized();
        }
        Particle& particle = _pool[static_cast<size_t>(_count++)];
        const Vector3 velocity = direction * Between(_startSpeed);
        // World-space particles are placed once at birth and no longer follow the node; local ones
        // stay in its space and are carried by ParticleToWorldMatrix.
        particle.Position = local ? offset : nodeToWorld.MultiplyPoint(offset);
        particle.Velocity = local ? velocity : rotation * velocity;
        particle.StartColor = Color::Lerp(_startColor, _startColorTo, NextFloat());
        particle.CurrentColor = particle.StartColor;
        particle.StartSize = Between(_startSize);
        particle.Size = particle.StartSize;
        particle.Age = 0;
        particle.Lifetime = Between(_startLifetime);
    }
}

void ParticleSystem::Simulate(float seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0)) return;
    Vector3 gravity{0, -StandardGravity * _gravityModifier, 0};
    // Local velocities live in the node's rotated space, so world down is turned into that space
    // to keep particles falling down on a tilted node.
    if (_space == ParticleSpace::Local) gravity = Quaternion::Inverse(GetNode().Rotation()) * gravity;
    const Vector3 velocityStep = gravity * seconds;
    // Exact for any step: the same burst lands alike at any frame rate.
    const float keep = _drag > 0 ? std::exp(-_drag * seconds) : 1.0f;
    for (int i = 0; i < _count;) {
        Particle& particle = _pool[static_cast<size_t>(i)];
        particle.Age += seconds;
        if (particle.Age >= particle.Lifetime) {
            // Order does not matter to drawing (blending is order-free enough for sprites): fill the hole.
            particle = _pool[static_cast<size_t>(--_count)];
            // The index stays put because the particle moved into this slot has not been stepped
            // yet. If the dead one was last, it is copied onto itself and the loop ends.
            continue;
        }
        particle.Velocity = particle.Velocity * keep + velocityStep;
        particle.Position += particle.Velocity * seconds;
        // Dead particles are gone by now, so life stays below 1 and Lifetime is above zero.
        const float life = particle.Age / particle.Lifetime;
        particle.CurrentColor = particle.StartColor;
        particle.CurrentColor.a = particle.StartColor.a * (1 - life);
        // With sizeOverLife 0, a particle born at 0.2 measures 0.1 halfway through its life; with
        // 1 it keeps its size.
        particle.Size = particle.StartSize * (1 + (_sizeOverLife - 1) * life);
        ++i;
    }

    if (_emitting) {
        // Play only marks the burst, so it goes out on the first step after it, before the steady
        // emission takes its share of the free slots.
        if (_pendingBurst) EmitNow(_burstCount);
        _pendingBurst = false;
        float emittingSeconds = seconds;
        _cycleTime += seconds;
        if (_cycleTime >= _duration) {
            if (_looping) {
                _cycleTime = std::fmod(_cycleTime, _duration);
                // The next cycle's burst waits for the following step, since this step's burst has
                // already been handled.
                _pendingBurst = true;
            } else {
                // Only the part of the step inside the duration emits: at 4.9 s of 5, a step of
                // 0.2 s counts as 0.1 s. The particles due for it still come out below, although
                // _emitting is already false.
                emittingSeconds = Mathf::Max(0.0f, seconds - (_cycleTime - _duration));
                _emitting = false;
            }
        }
        // Fractions carry over between steps: 30 per second at 1/60 s adds 0.5 a step, so one
        // particle appears every second step.
        _emissionDebt += _emissionRate * emittingSeconds;
        // A hair of slack so that 60 frames of 1/60 s at 30 per second make 30, not 29.
        const int due = static_cast<int>(std::floor(_emissionDebt + 1e-4f));
        // The debt is paid even if the pool was full, so missed particles do not burst out later.
        // The slack can push the difference just below zero, hence the Max.
        _emissionDebt = Mathf::Max(0.0f, _emissionDebt - static_cast<float>(due));
        EmitNow(due);
    }
    // A finished system counts as playing until its last particle has died.
    if (!_emitting && _count == 0) _playing = false;
}

void ParticleSystem::VisitFields(FieldVisitor& visitor) {
    visitor.Visit("duration", _duration);
    visitor.Visit("looping", _looping);
    visitor.Visit("playOnAwake", _playOnAwake);
    visitor.Visit("startLifetime", _startLifetime);
    visitor.Visit("startSpeed", _startSpeed);
    visitor.Visit("startSize", _startSize);
    visitor.Visit("startColor", _startColor);
    visitor.Visit("startColorTo", _startColorTo);
    visitor.Visit("emissionRate", _emissionRate);
    visitor.Visit("burstCount", _burstCount);
    visitor.Visit("gravityModifier", _gravityModifier);
    visitor.Visit("maxParticles", _maxParticles);
    Fields::Enum(visitor, "shape", _shape, EnumNames{ShapeNames, 3});
    visitor.Visit("shapeRadius", _shapeRadius);
    visitor.Visit("shapeAngle", _shapeAngle);
    Fields::Enum(visitor, "simulationSpace", _space, EnumNames{SpaceNames, 2});
    visitor.Visit("sizeOverLife", _sizeOverLife);
    visitor.Visit("drag", _drag);
    visitor.Visit("additive", _additive);
    visitor.Visit("seed", _seed);
}

void ParticleSystem::ValidateFields() {
    const std::string prefix = "ParticleSystem on '" + GetNode().Path() + "': ";
    // The shown text is built before the call, so the log names the rejected value and not its
    // replacement. Tests such as !(x >= 0) are also true for NaN, which x < 0 would let through.
    auto fix = [&prefix](bool bad, auto& value, auto fallback, const char* what, const std::string& shown) {
        if (!bad) return;
        Log::Error(prefix + what + " " + shown + " is out of range; using the default");
        value = fallback;
    };
    fix(!(_duration > 0) || !Finite(_duration), _duration, 5.0f, "duration", std::to_string(_duration));
    fix(!UsableRange(_startLifetime, 0, false), _startLifetime, Vector2{1, 1}, "startLifetime (needs 0 < min <= max)",
        Describe(_startLifetime));
    // The very low bound lets speeds be negative, which sends particles backwards along their
    // direction.
    fix(!UsableRange(_startSpeed, -1e30f, true), _startSpeed, Vector2{5, 5}, "startSpeed (needs min <= max)",
        Describe(_startSpeed));
    fix(!UsableRange(_startSize, 0, true), _startSize, Vector2{0.2f, 0.2f}, "startSize (needs 0 <= min <= max)",
        Describe(_startSize));
    fix(!(_emissionRate >= 0) || !Finite(_emissionRate), _emissionRate, 10.0f, "emissionRate (needs >= 0)",
        std::to_string(_emissionRate));
    fix(_burstCount < 0, _burstCount, 0, "burstCount (needs >= 0)", std::to_string(_burstCount));
    fix(!Finite(_gravityModifier), _gravityModifier, 0.0f, "gravityModifier", std::to_string(_gravityModifier));
    fix(_maxParticles < 1 || _maxParticles > MaxPoolSize, _maxParticles, 1000,
        "maxParticles (needs 1..10000)", std::to_string(_maxParticles));
    fix(!(_shapeRadius >= 0) || !Finite(_shapeRadius), _shapeRadius, 0.1f, "shapeRadius (needs >= 0)",
        std::to_string(_shapeRadius));
    // tan grows without limit towards 90 degrees, so the angle must stay below it.
    fix(!(_shapeAngle >= 0 && _shapeAngle < 90), _shapeAngle, 25.0f, "shapeAngle (needs 0 <= degrees < 90)",
        std::to_string(_shapeAngle));
    fix(!(_sizeOverLife >= 0) || !Finite(_sizeOverLife), _sizeOverLife, 1.0f, "sizeOverLife (needs >= 0)",
        std::to_string(_sizeOverLife));
    fix(!(_drag >= 0) || !Finite(_drag), _drag, 0.0f, "drag (needs >= 0)", std::to_string(_drag));
}

void ParticleSystem::Awake() {
    // Must come before the resize: a negative maxParticles would turn into a huge size_t.
    ValidateFields();
    _pool.resize(static_cast<size_t>(_maxParticles));
    // Visiting the fields only stores the seed; the generator's state is derived from it here.
    SetSeed(_seed);
}

void ParticleSystem::OnEnable() {
    GetWorld().GetSystem<ParticleSystemRunner>().Add(*this);
    // The flag outlives a disable, so enabling the system again does not start it a second time.
    if (_playOnAwake && !_playedOnAwake) {
        _playedOnAwake = true;
        PlaySelf();
    }
}

void ParticleSystem::OnDisable() {
    // The runner may be absent from the world here, so it is looked up with FindSystem and tested.
    if (ParticleSystemRunner* runner = GetWorld().FindSystem<ParticleSystemRunner>()) runner->Remove(*this);
}

}  // namespace Engine
