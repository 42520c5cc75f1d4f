// Rope.cpp -- the chain's substepped position-based solve and the pull on a body at its end.
#include "engine/rope/Rope.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rope/RopeSystem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {

// Simulates a rope as a chain of points whose two ends follow nodes. Enabling checks the fields,
// lays the points out and registers with the RopeSystem. Each Step then predicts the inner points,
// slides the ends along, corrects the segment lengths and derives velocities from the movement.
// Last, a rigid body on the end node may be pulled back towards the rest length. The point,
// velocity and lambda arrays are sized together in Rebuild, which must run before solving whenever
// the segment count has changed.
constexpr float Pi = 3.14159265358979f;
// Shorter segments than this have no direction to correct along; the next substep separates them.
constexpr float DegenerateLength = 1e-6f;

}  // namespace

// Covers a rope destroyed while still registered; after OnDisable the pointer is null and nothing
// is removed twice.
Rope::~Rope() {
    if (_system) _system->Remove(*this);
}

// Sets the field, the last seen pointer and the handle together, so EndPosition finds them in
// agreement and keeps this handle.
void Rope::SetStartNode(Node* start) {
    _start = start;
    _startSeen = start;
    _startHandle = Weak<Node>(start);
}

void Rope::SetEndNode(Node* end) {
    _end = end;
    _endSeen = end;
    _endHandle = Weak<Node>(end);
}

void Rope::SetSegments(int segments) {
    if (segments < 1 || segments > MaxSegments) {
        Log::Error("Rope '" + GetNode().Name() + "': segments must be 1.." + std::to_string(MaxSegments) + ", got " +
                   std::to_string(segments) + "; kept " + std::to_string(_segments));
        return;
    }
    // The arrays keep their old size for now: the next Step sees that _builtSegments differs and
    // rebuilds, which also zeroes the velocities.
    _segments = segments;
}

void Rope::SetCompliance(float compliance) {
    // The negated comparison rejects NaN, and isfinite rejects infinity; either would spread
    // through every point.
    if (!(compliance >= 0) || !std::isfinite(compliance)) {
        Log::Error("Rope '" + GetNode().Name() + "': compliance must be a finite value >= 0 m/N, got " +
                   std::to_string(compliance));
        return;
    }
    _compliance = compliance;
}

void Rope::SetDamping(float damping) {
    if (!(damping >= 0) || !std::isfinite(damping)) {
        Log::Error("Rope '" + GetNode().Name() + "': damping must be a finite value >= 0 per second, got " +
                   std::to_string(damping));
        return;
    }
    _damping = damping;
}

void Rope::SetRestLength(float restLength) {
    if (!(restLength > 0) || !std::isfinite(restLength)) {
        Log::Error("Rope '" + GetNode().Name() + "': rest length must be a finite value > 0 m, got " +
                   std::to_string(restLength));
        return;
    }
    _restLength = restLength;
}

void Rope::SetMass(float mass) {
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::Error("Rope '" + GetNode().Name() + "': mass must be a finite value > 0 kg, got " + std::to_string(mass));
        return;
    }
    _mass = mass;
}

void Rope::SetSolver(int substeps, int iterations) {
    if (substeps < 1 || substeps > MaxSubsteps || iterations < 1 || iterations > MaxIterations) {
        Log::Error("Rope '" + GetNode().Name() + "': solver needs 1.." + std::to_string(MaxSubsteps) +
                   " substeps and 1.." + std::to_string(MaxIterations) + " iterations, got " +
                   std::to_string(substeps) + " and " + std::to_string(iterations));
        return;
    }
    _substeps = substeps;
    _iterations = iterations;
}

// Sums the distances along the chain, so a sagging rope measures more than the gap between its
// ends. Without points the result is 0.
float Rope::CurrentLength() const {
    float length = 0;
    for (size_t i = 1; i < _points.size(); ++i) length += Vector3::Distance(_points[i - 1], _points[i]);
    return length;
}

void Rope::VisitFields(FieldVisitor& visitor) {
    visitor.Visit("segments", _segments);
    visitor.Visit("compliance", _compliance);
    visitor.Visit("damping", _damping);
    visitor.Visit("restLength", _restLength);
    visitor.Visit("mass", _mass);
    visitor.Visit("radius", _radius);
    visitor.Visit("color", _color);
    visitor.Visit("gravity", _gravity);
    visitor.Visit("substeps", _substeps);
    visitor.Visit("iterations", _iterations);
    visitor.Visit("pullBody", _pullBody);
    Fields::Reference(visitor, "_start", _start);
    Fields::Reference(visitor, "_end", _end);
}

void Rope::OnEnable() {
    // Visited fields are written without the setters' checks, so this must come before Rebuild,
    // which sizes arrays and divides by _segments.
    ValidateFields();
    // The loader writes the plain fields; take liveness handles for whatever they point at now.
    SetStartNode(_start);
    SetEndNode(_end);
    // Before the first build, an end without a node rests at the rope's own node. Enabling again
    // keeps the last known positions instead.
    if (_builtSegments == 0) _lastStart = _lastEnd = GetNode().Position();
    Rebuild();
    _system = &GetWorld().GetSystem<RopeSystem>();
    _system->Add(*this);
}

void Rope::OnDisable() {
    if (_system) _system->Remove(*this);
    _system = nullptr;
}

void Rope::ValidateFields() {
    const std::string prefix = "Rope '" + GetNode().Name() + "': ";
    auto fix = [&](bool bad, auto& value, auto fallback, const char* what) {
        if (!bad) return;
        Log::Error(prefix + what + " out of range (" + std::to_string(value) + "), using " + std::to_string(fallback));
        value = fallback;
    };
    fix(_segments < 1 || _segments > MaxSegments, _segments, 12, "segments");
    fix(!(_compliance >= 0) || !std::isfinite(_compliance), _compliance, 0.0f, "compliance");
    fix(!(_damping >= 0) || !std::isfinite(_damping), _damping, 1.0f, "damping");
    fix(!(_restLength > 0) || !std::isfinite(_restLength), _restLength, 2.0f, "restLength");
    fix(!(_mass > 0) || !std::isfinite(_mass), _mass, 0.2f, "mass");
    fix(_substeps < 1 || _substeps > MaxSubsteps, _substeps, 8, "substeps");
    fix(_iterations < 1 || _iterations > MaxIterations, _iterations, 2, "iterations");
}

// Returns where an end is now. A field that differs from the pointer last seen was written
// directly and gets a new handle; a live node refreshes `last`, and an end without a node stays at
// `last`.
Vector3 Rope::EndPosition(Node*& field, Node*& seen, Weak<Node>& handle, Vector3& last) {
    if (field != seen) {
        seen = field;
        handle = Weak<Node>(field);
    }
    if (Node* node = handle.Get()) {
        last = node->Position();
    } else if (seen) {
        // Destroyed: forget the dangling pointer, keep the end where it was.
        field = nullptr;
        seen = nullptr;
        handle.Reset();
    }
    return last;
}

void Rope::Rebuild() {
    const size_t count = static_cast<size_t>(_segments) + 1;
    _points.assign(count, Vector3::Zero());
    _previous.assign(count, Vector3::Zero());
    _velocities.assign(count, Vector3::Zero());
    // Lambdas belong to segments, not points: 12 segments have 13 points but 12 lambdas.
    _lambdas.assign(static_cast<size_t>(_segments), 0.0f);
    _builtSegments = _segments;

    const Vector3 start = EndPosition(_start, _startSeen, _startHandle, _lastStart);
    const Vector3 end = EndPosition(_end, _endSeen, _endHandle, _lastEnd);
    // Slack is laid out as a shallow arc toward gravity, so no two particles start on the same spot.
    const float span = Vector3::Distance(start, end);
    // Sets the sag at mid-rope: rest length 2 over a span of 1.2 gives sqrt(4 - 1.44) / 2 = 0.8.
    // Ends further apart than the rest length would make the root's argument negative; the max
    // turns that into a straight line.
    const float slack = std::sqrt(std::max(0.0f, _restLength * _restLength - span * span)) * 0.5f;
    const Vector3 down = _gravity.SqrMagnitude() > 0 ? _gravity.Normalized() : Vector3::Down();
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(_segments);
        _points[i] = Vector3::LerpUnclamped(start, end, t) + down * (slack * std::sin(Pi * t));
    }
}

void Rope::Step(float seconds) {
    if (!(seconds > 0)) return;
    if (_builtSegments != _segments) Rebuild();

    // Read after a possible rebuild and before the solve overwrites them: these are the starting
    // points for sliding the ends over this step.
    const Vector3 startFrom = _points.front();
    const Vector3 endFrom = _points.back();
    const Vector3 startTo = EndPosition(_start, _startSeen, _startHandle, _lastStart);
    const Vector3 endTo = EndPosition(_end, _endSeen, _endHandle, _lastEnd);

    const size_t last = _points.size() - 1;
    const float h = seconds / static_cast<float>(_substeps);
    // The mass is shared evenly by all points: 0.2 kg over 13 points gives 13 / 0.2 = 65 per kg
    // for each.
    const float inverseMass = static_cast<float>(last + 1) / _mass;
    const float segmentLength = _restLength / static_cast<float>(_segments);
    // The rope's compliance is split over its segments in series, then scaled to the substep.
    const float alphaTilde = _compliance / static_cast<float>(_segments) / (h * h);
    // The implicit form keeps the factor within 0..1 however large the damping, so damping can't
    // reverse a velocity.
    const float keep = 1.0f / (1.0f + _damping * h);
    const Vector3 gravityStep = _gravity * h;

    for (int substep = 0; substep < _substeps; ++substep) {
        // Only inner points are integrated; the first and last are placed from their nodes. With
        // one segment this loop does nothing.
        for (size_t i = 1; i < last; ++i) {
            _velocities[i] = _velocities[i] * keep + gravityStep;
            _previous[i] = _points[i];
            _points[i] += _velocities[i] * h;
        }
        // The ends move with their nodes in even slices, so a fast hook does not yank the chain in one substep.
        const float t = static_cast<float>(substep + 1) / static_cast<float>(_substeps);
        _points.front() = Vector3::LerpUnclamped(startFrom, startTo, t);
        _points.back() = Vector3::LerpUnclamped(endFrom, endTo, t);

        // Lambdas add up over the iterations of one substep only; leftovers from the previous one
        // would distort the compliance term.
        std::fill(_lambdas.begin(), _lambdas.end(), 0.0f);
        // Sweeps alternate direction, so corrections don't always travel from the same end.
        for (int iteration = 0; iteration < _iterations; ++iteration)
            SolveDistances(alphaTilde, segmentLength, inverseMass, iteration % 2 == 0);

        // Taking velocity from the net movement carries the length corrections into the next
        // substep.
        for (size_t i = 1; i < last; ++i) _velocities[i] = (_points[i] - _previous[i]) / h;
    }
    _points.front() = startTo;
    _points.back() = endTo;

    if (_pullBody) PullEndBody(seconds);
}

// Corrects segments one after another, each starting from points its neighbour has just moved.
// Short segments are pushed apart just as long ones are pulled together.
void Rope::SolveDistances(float alphaTilde, float segmentLength, float inverseMass, bool forward) {
    const size_t last = _points.size() - 1;
    for (size_t k = 0; k < last; ++k) {
        const size_t j = forward ? k : last - 1 - k;
        const float w1 = j == 0 ? 0.0f : inverseMass;
        const float w2 = j + 1 == last ? 0.0f : inverseMass;
        const float denominator = w1 + w2 + alphaTilde;
        // A single segment has two fixed ends, so at compliance 0 the denominator is 0 and nothing
        // may move.
        if (denominator <= 0) continue;
        const Vector3 delta = _points[j + 1] - _points[j];
        const float length = delta.Magnitude();
        if (length < DegenerateLength) continue;
        const float stretch = length - segmentLength;
        // With both weights 65, no compliance and a segment 0.02 too long, this is -0.02 / 130,
        // and each point moves 0.01 towards the other.
        const float deltaLambda = (-stretch - alphaTilde * _lambdas[j]) / denominator;
        _lambdas[j] += deltaLambda;
        const Vector3 correction = delta * (deltaLambda / length);
        _points[j] -= correction * w1;
        _points[j + 1] += correction * w2;
    }
}

// Needs the start point and end handle that Step has just refreshed. It measures the straight line
// from the start to the body, not the chain, and changes only the body's velocity.
void Rope::PullEndBody(float seconds) {
    Node* end = _endHandle.Get();
    Rigidbody* body = end ? end->GetComponent<Rigidbody>() : nullptr;
    if (!body || !body->IsSimulated() || body->IsKinematic()) return;

    const Vector3 offset = body->Position() - _points.front();
    const float distance = offset.Magnitude();
    const float excess = distance - _restLength;
    if (excess <= 0 || distance < DegenerateLength) return;

    // An implicit spring along the line between the ends: stable at any stiffness, and at compliance 0
    // it takes the whole excess out in one step.
    // The radial speed is damped about critically before the spring acts; a body at rest there is
    // left alone, so the hanging stretch stays compliance x load.
    const Vector3 direction = offset / distance;
    const Vector3 velocity = body->Velocity();
    const float radial = Vector3::Dot(velocity, direction);
    // At compliance 0, an excess of 0.1 m over a 0.02 s step asks for -5 m/s, towards the start.
    float wanted = -excess / seconds;
    if (_compliance > 0) {
        const float stiffnessPerMass = 1 / (_compliance * body->Mass());
        const float a = seconds * seconds * stiffnessPerMass;
        const float damped = radial / (1 + 2 * seconds * std::sqrt(stiffnessPerMass));
        // As compliance shrinks, `a` grows and this approaches -excess / seconds, matching the
        // rigid case.
        wanted = (damped - excess / seconds * a) / (1 + a);
    }
    // A rope can't push: a body already returning at -6 when -5 is wanted keeps its speed.
    // Sideways velocity is untouched.
    const float change = std::min(0.0f, wanted - radial);
    if (change < 0) body->SetVelocity(velocity + direction * change);
}

}  // namespace Engine
