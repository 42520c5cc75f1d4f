// FrameScheduler.h -- one-shot timers in game time and waits counted in frame ends.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class Time;

/// Runs delayed callbacks from the world's frame loop (after tweens, before LateUpdate).
/// Every entry may be tied to an owner: once the owner is destroyed the callback never runs.
class FrameScheduler {
public:
    using Handle = uint64_t;  ///< 0 is "no routine"
    static constexpr Handle NoHandle = 0;

    /// Runs `callback` once, on the first frame after this one at which `seconds` of scaled game time
    /// (unscaled with `unscaled`) have passed since now. Never runs inside this call, even for 0 s.
    /// A time scale of 0 holds scaled timers.
    Handle After(double seconds, std::function<void()> callback, const Object* owner = nullptr,
                 bool unscaled = false);
    /// Runs `callback` after `frames` frame ends: 1 is the end of the current frame (if called before
    /// the scheduler's step of this frame, else the next one). 0 or less runs it at once, inside the call.
    Handle AfterFrames(int frames, std::function<void()> callback, const Object* owner = nullptr);
    /// Cancels a pending entry; unknown, finished and 0 handles are ignored.
    void Cancel(Handle handle);
    /// Cancels every pending entry tied to `owner`.
    void CancelOwnedBy(const Object* owner);
    bool IsPending(Handle handle) const;
    size_t PendingCount() const;

    /// Runs what is due. Entries added by callbacks during the step wait for a later step.
    void Step(const Time& time);
    /// Drops everything without running it.
    void Clear();
    /// The clock that "now" is read from; the world binds its own.
    void BindClock(const Time& time) { _time = &time; }

private:
    enum class Kind : uint8_t { ScaledTimer, UnscaledTimer, FrameWait };
    struct Entry {
        Handle Id = 0;
        Kind Type = Kind::ScaledTimer;
        bool HasOwner = false;
        bool Done = false;
        int FramesLeft = 0;
        int64_t CreatedFrame = 0;
        double Due = 0;
        std::shared_ptr<LifeToken> OwnerToken;
        std::function<void()> Callback;
    };

    Handle Add(Entry entry, const Object* owner);

    std::vector<Entry> _entries;
    Handle _nextId = 1;
    const Time* _time = nullptr;
};

}  // namespace Engine
