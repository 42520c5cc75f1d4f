// TweenData.h -- the state of one pooled tween or sequence (internal to the tween module).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Node;
}

namespace Engine::TweenDetail {

enum class Kind : uint8_t { Tweener, Sequence };

/// The value a tweener animates. Float..Color interpolate component-wise, Quaternion slerps, Euler
/// interpolates angles and applies Quaternion::Euler, Path follows PathData.
enum class ValueKind : uint8_t { Float, Vector2, Vector3, Color, Quaternion, Euler, Path };

/// Where the value is read from and written to: user functions, a fixed start (float value tweens), or
/// a property of the bound node.
enum class Binding : uint8_t { Custom, Virtual, Position, LocalPosition, Rotation, LocalRotation, LocalScale };

/// As in the usual library: Update runs callbacks; Goto (jumps, completion, rewinds) skips OnStart, the
/// sequence callbacks and OnStepComplete.
enum class UpdateMode : uint8_t { Update, Goto };

inline int ComponentCount(ValueKind kind) {
    switch (kind) {
        case ValueKind::Float: return 1;
        case ValueKind::Vector2: return 2;
        case ValueKind::Vector3:
        case ValueKind::Euler:
        case ValueKind::Path: return 3;
        case ValueKind::Color:
        case ValueKind::Quaternion: return 4;
    }
    return 4;
}

/// A linear path once started: the start position prepended (unless it is the first point already) and
/// the fraction of the whole length reached at each point.
struct PathData {
    std::vector<Vector3> Points;
    std::vector<float> Times;
    float Length = 0;
    bool OrientToPath = false;
    float LookAhead = 0;
    int SegmentEnd = 1;  ///< end point of the segment last evaluated (for the segment-facing mode)
};

/// One entry on a sequence's timeline: a nested tween (by slot and generation) or a callback.
struct SequenceItem {
    double Position = 0;
    double EndPosition = 0;
    bool IsCallback = false;
    uint32_t Slot = 0;
    uint32_t Generation = 0;
    std::function<void()> Callback;
};

struct TweenData {
    // --- identity ---------------------------------------------------------------------------------
    uint32_t Slot = 0;
    uint32_t Generation = 1;
    bool Alive = false;
    Kind Type = Kind::Tweener;
    ValueKind Value = ValueKind::Float;
    Binding Bind = Binding::Custom;
    uint8_t AxisMask = 0;  ///< bits 0..2: only these components of a vector are tweened; 0: all
    RotateMode Rotate = RotateMode::Fast;
    bool LookAtStartup = false;  ///< DOLookAt: the end rotation is worked out when the tween starts

    // --- state, as in the usual library ------------------------------------------------------------
    bool IsPlaying = true;
    bool AutoKill = true;
    bool CreationLocked = false;
    bool StartupDone = false;
    bool PlayedOnce = false;
    bool DelayComplete = true;
    bool IsComplete = false;
    bool IsBackwards = false;
    bool IsRelative = false;
    bool Unscaled = false;
    bool IsSequenced = false;
    bool HasManualStart = false;
    bool HasTarget = false;
    bool HasLink = false;
    bool HasBound = false;

    Ease EaseType = Eases::Default;
    float Overshoot = Eases::DefaultOvershoot;
    float Period = Eases::DefaultPeriod;
    LoopType Loop = LoopType::Restart;
    int Loops = 1;
    int CompletedLoops = 0;
    double Delay = 0;
    double ElapsedDelay = 0;
    double Duration = 0;
    double Position = 0;

    // --- values (hot: read on every step, so they sit next to the timing state) --------------------
    float Start[4] = {};
    float End[4] = {};
    float Change[4] = {};

    // --- where it acts ----------------------------------------------------------------------------
    Weak<Node> Target;  ///< for Tweens::Kill(node) and death with the node
    Weak<Node> Bound;   ///< the node a shortcut reads and writes
    std::shared_ptr<LifeToken> Link;

    // --- cold: accessors, path, callbacks, sequence timeline ---------------------------------------
    Vector3 LookAtPoint;
    Vector3 LookAtUp = Vector3::Up();
    std::function<void(float*)> Get;
    std::function<void(const float*)> Set;
    PathData Path;

    // --- callbacks --------------------------------------------------------------------------------
    std::function<void()> OnStart;
    std::function<void()> OnUpdate;
    std::function<void()> OnStepComplete;
    std::function<void()> OnComplete;
    std::function<void()> OnKill;

    // --- sequence ---------------------------------------------------------------------------------
    std::vector<SequenceItem> Items;
    double LastInsertTime = 0;

    bool HasLoops() const { return Loops == -1 || Loops > 1; }
    double FullDuration() const;
    bool AnyCallbackSet() const { return OnStart || OnUpdate || OnStepComplete || OnComplete || OnKill; }
};

/// Tween slots in fixed chunks: growing never moves a slot, so a reference stays valid while callbacks
/// create more tweens, and neighbouring slots share memory pages.
class TweenPool {
public:
    static constexpr uint32_t ChunkSize = 64;

    size_t size() const { return _size; }
    TweenData& operator[](size_t slot) { return (*_chunks[slot / ChunkSize])[slot % ChunkSize]; }
    const TweenData& operator[](size_t slot) const { return (*_chunks[slot / ChunkSize])[slot % ChunkSize]; }
    /// A fresh slot at the end.
    TweenData& Grow() {
        if (_size == _chunks.size() * ChunkSize) _chunks.push_back(std::make_unique<Chunk>());
        TweenData& slot = (*this)[_size];
        slot.Slot = static_cast<uint32_t>(_size);
        ++_size;
        return slot;
    }
    /// Slots the allocated chunks hold (used and not yet used).
    size_t Capacity() const { return _chunks.size() * ChunkSize; }
    void clear() {
        _chunks.clear();
        _size = 0;
    }

private:
    using Chunk = std::array<TweenData, ChunkSize>;
    std::vector<std::unique_ptr<Chunk>> _chunks;
    size_t _size = 0;
};

}  // namespace Engine::TweenDetail
