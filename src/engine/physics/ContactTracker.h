// ContactTracker.h -- turns each step's contacts between collider pairs into begin and end events.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

namespace Engine {

/// The contact of one collider pair in one step. `First` is the collider with the lower id. The
/// pointers are only as good as the colliders' registration: the tracker forgets a collider when it
/// leaves the simulation.
struct ContactPair {
    uint64_t Key = 0;
    Collider* First = nullptr;
    Collider* Second = nullptr;
    bool Trigger = false;
    /// Some point is at distance <= 0 this step.
    bool Touching = false;
    /// N·s, summed over every point.
    float Impulse = 0;
    /// First's velocity minus Second's, before the step.
    Vector3 RelativeVelocity;
    int PointCount = 0;
    /// Normals point from Second toward First.
    std::array<ContactPoint, Collision::MaxContacts> Points;
};

/// Pairs are keyed by collider ids, never by address, so a freed collider can't be mistaken for a
/// new one. A contact begins at the first step with a point at distance <= 0 and carries the
/// impulse of the steps just before it in which the pair already had points (the solver may stop a
/// fast body at a point that is still apart); it ends when the pair has no points left. Buffers are
/// reused: no allocation once they have grown to the scene's pair count.
class ContactTracker {
public:
    enum class Change { Began, Ended };
    /// Handlers run between events and may destroy colliders: events hold handles.
    struct Event {
        Change What = Change::Began;
        ContactPair Pair;
        Weak<Collider> First;
        Weak<Collider> Second;
    };

    static uint64_t KeyOf(uint32_t firstId, uint32_t secondId) {
        return (static_cast<uint64_t>(firstId) << 32) | secondId;
    }

    /// One sample of a pair; several samples of a pair in one step are merged. Call between steps.
    void Add(const ContactPair& sample) { _current.push_back(sample); }
    /// Closes the step: merges its samples, compares them with the last step and appends the changes.
    void EndStep(std::vector<Event>& events);
    /// Drops every pair of a collider that left the simulation, without an end event.
    void Forget(uint32_t colliderId);

private:
    struct Record {
        ContactPair Pair;
        bool Begun = false;
        // Impulse of the steps in which the pair had points but had not begun yet.
        float Carried = 0;
    };

    void MergeCurrent();

    std::vector<ContactPair> _current;
    std::vector<Record> _records;  // after the last EndStep, sorted by key
    std::vector<Record> _next;
};

}  // namespace Engine
