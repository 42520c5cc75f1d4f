// FrameScheduler.cpp -- a flat list of entries, scanned once per frame.
#include "engine/time/FrameScheduler.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace Engine {

namespace {
// Summing 1/60 s steps in floating point lands a hair short of round numbers; without this slack a
// one-second timer would fire a frame late.
constexpr double DueSlack = 1e-6;
}  // namespace

// Ids count up from 1 and are not restarted by Clear, so 0 stays free for NoHandle and the handle
// of an erased entry does not match a later one.
FrameScheduler::Handle FrameScheduler::Add(Entry entry, const Object* owner) {
    entry.Id = _nextId++;
    if (owner) {
        entry.HasOwner = true;
        // The entry shares ownership of the token, not of the object, so Step can still read Alive
        // after the owner has been destroyed.
        entry.OwnerToken = owner->Token();
    }
    _entries.push_back(std::move(entry));
    return _entries.back().Id;
}

FrameScheduler::Handle FrameScheduler::After(double seconds, std::function<void()> callback, const Object* owner,
                                             bool unscaled) {
    Entry entry;
    entry.Type = unscaled ? Kind::UnscaledTimer : Kind::ScaledTimer;
    // With no clock bound and no step run yet, now and the created frame are both 0, so the delay
    // counts from the clock's zero.
    double now = 0;
    if (_time) now = unscaled ? _time->UnscaledTimeSinceStart() : _time->TimeSinceStart();
    entry.Due = now + std::max(0.0, seconds);
    // Step demands a later frame than this one: a 0 s timer added in frame 5 fires in frame 6 at
    // the earliest, whether it was added before or after that frame's step.
    entry.CreatedFrame = _time ? _time->FrameCount() : 0;
    entry.Callback = std::move(callback);
    return Add(std::move(entry), owner);
}

FrameScheduler::Handle FrameScheduler::AfterFrames(int frames, std::function<void()> callback, const Object* owner) {
    if (frames <= 0) {
        // Nothing is queued on this path, so the caller gets NoHandle, which Cancel ignores.
        if (callback && (!owner || owner->Token()->Alive)) callback();
        return NoHandle;
    }
    Entry entry;
    entry.Type = Kind::FrameWait;
    entry.FramesLeft = frames;
    entry.Callback = std::move(callback);
    return Add(std::move(entry), owner);
}

void FrameScheduler::Cancel(Handle handle) {
    if (handle == NoHandle) return;
    for (Entry& entry : _entries)
        if (entry.Id == handle) {
            // The entry is only marked, because a callback may cancel while Step is walking the
            // list by index and an erase would shift the entries under it. Step removes it at its
            // end; dropping the callback now frees what it captured without waiting for that.
            entry.Done = true;
            entry.Callback = nullptr;
            return;
        }
}

void FrameScheduler::CancelOwnedBy(const Object* owner) {
    if (!owner) return;
    for (Entry& entry : _entries)
        if (entry.HasOwner && entry.OwnerToken == owner->Token()) {
            entry.Done = true;
            entry.Callback = nullptr;
        }
}

bool FrameScheduler::IsPending(Handle handle) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& entry) { return entry.Id == handle && !entry.Done; });
}

size_t FrameScheduler::PendingCount() const {
    return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.Done; }));
}

void FrameScheduler::Step(const Time& time) {
    _time = &time;
    // Only entries present when the step begins are looked at; callbacks may append more.
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = _entries[i];
        if (entry.Done) continue;
        if (entry.HasOwner && !entry.OwnerToken->Alive) {
            entry.Done = true;
            entry.Callback = nullptr;
            continue;
        }
        bool due = false;
        switch (entry.Type) {
            // The count drops before the test: a wait of 1 is due in the first step that sees it,
            // a wait of 2 in the second.
            case Kind::FrameWait: due = --entry.FramesLeft <= 0; break;
            case Kind::ScaledTimer:
                due = time.FrameCount() > entry.CreatedFrame && time.TimeSinceStart() + DueSlack >= entry.Due;
                break;
            case Kind::UnscaledTimer:
                due = time.FrameCount() > entry.CreatedFrame && time.UnscaledTimeSinceStart() + DueSlack >= entry.Due;
                break;
        }
        if (!due) continue;
        // Marked before the call, so inside its own callback the handle is no longer pending. The
        // function is moved to a local because a Cancel or a reallocation during the call would
        // otherwise destroy it while it runs.
        entry.Done = true;
        std::function<void()> callback = std::move(entry.Callback);
        entry.Callback = nullptr;
        // `entry` may dangle after the call: callbacks can append and reallocate.
        if (callback) callback();
    }
    // The order of the remaining entries is kept, so callbacks due in the same step run in the
    // order they were added.
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.Done; }),
                   _entries.end());
}

void FrameScheduler::Clear() { _entries.clear(); }

}  // namespace Engine
