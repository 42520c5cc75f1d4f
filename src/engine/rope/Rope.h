// Rope.h -- a simulated chain of particles between two nodes: the hand end and the hook end of a rope.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Engine {

class Node;
class RopeSystem;

/// A position-based chain of Segments() + 1 particles, stepped by the world's RopeSystem once per fixed
/// step while the component is active and enabled. Point 0 is pinned to the start node's world position
/// and the last point to the end node's, every substep (a moving end drags the chain; nothing is pinned
/// in between). Units: m, s, kg, N.
///
/// Stretch: Compliance() is the stretch of the whole rope per newton of tension (m/N), shared evenly by
/// the segments, so it does not depend on the resolution. 0 is inextensible within solver precision.
///
/// End body: when the end node carries a dynamic Rigidbody and the straight distance between the ends
/// exceeds the rest length, the rope pulls the body back along that line like a spring of stiffness
/// 1 / Compliance() (at 0, a hard limit). The body is never pushed, only held.
///
/// Lifetime: disabling stops the simulation and leaves Points() where they were; enabling lays the
/// rope out afresh, at rest, on the line between its ends (slack hangs as a shallow arc). An end whose
/// node is missing or destroyed stays at its last position and its field reads null from the next
/// step (a rope that never had that end starts it at its own node).
///
/// Authored fields: "segments", "compliance", "damping", "restLength", "mass", "radius", "color",
/// "gravity", "substeps", "iterations", "pullBody", "_start", "_end".
class Rope final : public Component {
public:
    static constexpr int MaxSegments = 256;
    static constexpr int MaxSubsteps = 32;
    static constexpr int MaxIterations = 16;

    ~Rope() override;

    Node* StartNode() const { return _start; }
    /// The hand end; not owned, may be null.
    void SetStartNode(Node* start);
    Node* EndNode() const { return _end; }
    /// The hook end; not owned, may be null.
    void SetEndNode(Node* end);

    int Segments() const { return _segments; }
    /// 1..MaxSegments; other values are logged and ignored. A new count lays the rope straight again.
    void SetSegments(int segments);
    float Compliance() const { return _compliance; }
    /// m/N over the whole rope, >= 0 (0 inextensible). Takes effect at the next step.
    void SetCompliance(float compliance);
    float Damping() const { return _damping; }
    /// Per second, >= 0: each substep scales the particle velocities by 1 / (1 + damping * substep).
    void SetDamping(float damping);
    float RestLength() const { return _restLength; }
    /// m, > 0. May change every frame (a flying hook pays out rope); the chain follows over the next steps.
    void SetRestLength(float restLength);
    float Mass() const { return _mass; }
    /// kg of the whole rope, > 0; shared evenly by the particles.
    void SetMass(float mass);

    int Substeps() const { return _substeps; }
    int Iterations() const { return _iterations; }
    /// Solver effort per fixed step: 1..MaxSubsteps substeps of 1..MaxIterations sweeps over the
    /// segments. More of either keeps a long or fast rope closer to its rest length; the cost is their
    /// product times the segment count. Out-of-range values are logged and ignored.
    void SetSolver(int substeps, int iterations);

    /// m, for drawing the rope as a tube.
    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }
    Color GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    Vector3 Gravity() const { return _gravity; }
    /// m/s², applied to every free particle.
    void SetGravity(const Vector3& gravity) { _gravity = gravity; }

    /// World positions from the start end (index 0) to the hook end. The span stays valid and keeps its
    /// size until the segment count changes; it is rewritten in place by each step.
    std::span<const Vector3> Points() const { return _points; }
    /// Sum of the segment lengths now, m.
    float CurrentLength() const;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RopeSystem;

    /// One fixed step: substeps of predict, pin, solve, update velocities; then the pull on the end body.
    void Step(float seconds);
    /// Replaces out-of-range authored values with the defaults, logging each.
    void ValidateFields();
    /// Sizes the buffers for the segment count and lays the particles on the line between the ends.
    void Rebuild();
    /// The current world position of an end, or the last one when its node is gone.
    static Vector3 EndPosition(Node*& field, Node*& seen, Weak<Node>& handle, Vector3& last);
    void SolveDistances(float alphaTilde, float segmentLength, float inverseMass, bool forward);
    void PullEndBody(float seconds);

    Node* _start = nullptr;
    Node* _end = nullptr;
    int _segments = 12;
    float _compliance = 0;
    float _damping = 1;
    float _restLength = 2;
    float _mass = 0.2f;
    float _radius = 0.02f;
    Color _color = Color::White();
    Vector3 _gravity{0, -9.81f, 0};
    int _substeps = 8;
    int _iterations = 2;
    bool _pullBody = true;

    // Liveness of the ends: the fields are plain pointers for the loader; these notice a destroyed node.
    Node* _startSeen = nullptr;
    Node* _endSeen = nullptr;
    Weak<Node> _startHandle;
    Weak<Node> _endHandle;
    Vector3 _lastStart;
    Vector3 _lastEnd;

    std::vector<Vector3> _points;
    std::vector<Vector3> _previous;  // positions at the start of the substep
    std::vector<Vector3> _velocities;
    std::vector<float> _lambdas;
    int _builtSegments = 0;
    RopeSystem* _system = nullptr;
};

}  // namespace Engine
