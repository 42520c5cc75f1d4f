// TweenManager.cpp -- the update loop, jumps, completion and kill: the timeline rules of the usual library.
#include "engine/tween/TweenManager.h"

#include <cassert>
#include <cmath>
#include <limits>

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenTime.h"

namespace Engine {

using TweenDetail::Kind;
using TweenDetail::TimeEpsilon;
using TweenDetail::SkipDelta;

namespace {
// Drives tweens along their timelines and decides when they die. Step turns frame time into a
// position and a loop count, GotoInternal does the same for a jump, and both end in DoGoto, which
// starts the tween if needed, applies the value and runs callbacks. A callback may kill, create or
// jump tweens, so death has two stages: MarkDead bumps the slot's generation at once, and
// FlushReleases recycles the slot when the outermost BusyScope closes. Code that has run a
// callback must compare the generation again before it goes on with the tween.
TweenManager* CurrentManager = nullptr;
uint32_t LastSerial = 0;
}  // namespace

double TweenDetail::TweenData::FullDuration() const {
    return Loops < 0 ? std::numeric_limits<double>::infinity() : Duration * Loops;
}

TweenManager::TweenManager(World& world) : _world(world), _serial(++LastSerial) {
    if (_serial == 0) _serial = ++LastSerial;
    CurrentManager = this;
}

TweenManager::~TweenManager() {
    // No callbacks from here on: handles resolve to nothing, and the pool goes with its captures.
    if (CurrentManager == this) CurrentManager = nullptr;
    // Not lowered again: a BusyScope opened by a capture's destructor then cannot reach zero and
    // flush slots of a pool that is being destroyed.
    ++_busy;
    _active.clear();
    _pool.clear();
}

TweenManager* TweenManager::Current() { return CurrentManager; }

TweenManager* TweenManager::ForCurrentWorld() {
    if (World* world = World::CurrentOrNull()) return &world->GetSystem<TweenManager>();
    Log::Error("Tweens: no world is running; the tween was not created");
    return nullptr;
}

void TweenManager::OnAfterUpdate() {
    const Time& time = _world.GetTime();
    Step(time.DeltaTime(), time.UnscaledDeltaTime());
}

size_t TweenManager::ActiveCount() const {
    size_t count = 0;
    for (const ActiveEntry& entry : _active) {
        const TweenData& t = _pool[entry.Slot];
        if (t.Alive && t.Generation == entry.Generation && !t.IsSequenced) ++count;
    }
    return count;
}

// --- pool -----------------------------------------------------------------------------------------

TweenDetail::TweenData& TweenManager::Create(Kind kind, TweenId& id) {
    uint32_t slot;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        slot = _pool.Grow().Slot;
        ReserveBookkeeping();
    }
    TweenData& t = _pool[slot];
    t.Alive = true;
    t.Type = kind;
    // A sequence's ease bends its whole timeline (see ApplySequence), so it starts linear and the
    // nested tweens keep their own timing.
    if (kind == Kind::Sequence) t.EaseType = Ease::Linear;
    _active.push_back({slot, t.Generation});
    id = TweenId{_serial, slot, t.Generation};
    return t;
}

TweenDetail::TweenData* TweenManager::Find(const TweenId& id) {
    if (id.Serial != _serial) return nullptr;
    return FindSlot(id.Slot, id.Generation);
}

TweenDetail::TweenData* TweenManager::FindSlot(uint32_t slot, uint32_t generation) {
    if (slot >= _pool.size()) return nullptr;
    TweenData& t = _pool[slot];
    return t.Alive && t.Generation == generation ? &t : nullptr;
}

// The new generation cuts off handles, active entries and sequence items in one go, while the
// slot's data stays intact for callbacks still running. Generation 0 is skipped: 4294967295 is
// followed by 1. Callers hold a BusyScope, whose closing releases the slot.
void TweenManager::MarkDead(TweenData& t) {
    if (!t.Alive) return;
    t.Alive = false;
    if (++t.Generation == 0) t.Generation = 1;
    _pendingRelease.push_back(t.Slot);
}

void TweenManager::Invoke(std::function<void()>& callback) {
    if (!callback) return;
    std::function<void()> running = std::move(callback);
    callback = nullptr;
    running();
    // An empty slot means the callback left no replacement, so it goes back for its next use, such
    // as the next OnUpdate.
    if (!callback) callback = std::move(running);
}

// The raised count keeps scopes opened by those destructors from flushing again inside this loop;
// the slots they release join _pendingRelease and are taken by later rounds.
void TweenManager::FlushReleases() {
    // Clearing a slot destroys its callbacks' captures, whose destructors may kill more tweens.
    ++_busy;
    while (!_pendingRelease.empty()) {
        uint32_t slot = _pendingRelease.back();
        _pendingRelease.pop_back();
        ResetSlot(_pool[slot]);
        _free.push_back(slot);
    }
    --_busy;
}

void TweenManager::ReserveBookkeeping() {
    // Sized with the pool, so a burst of deaths (a blast ending many tweens in one frame) never grows the
    // lists mid-frame. `_active` keeps stale entries until the step's compaction, so it gets room for two
    // entries a slot (a slot freed and reused within one step).
    const size_t capacity = _pool.Capacity();
    if (_free.capacity() < capacity) _free.reserve(capacity);
    if (_pendingRelease.capacity() < capacity) _pendingRelease.reserve(capacity);
    if (_active.capacity() < 2 * capacity) _active.reserve(2 * capacity);
}

// Alive, Slot and Generation are left alone: the generation has to outlast the tween so that old
// ids stay dead. A field added to TweenData needs its default here, or the slot's next tween
// inherits the old value.
void TweenManager::ResetSlot(TweenData& t) {
    // Field by field, so the vectors keep their capacity for the next tween in this slot.
    t.Type = Kind::Tweener;
    t.Value = TweenDetail::ValueKind::Float;
    t.Bind = TweenDetail::Binding::Custom;
    t.AxisMask = 0;
    t.Rotate = RotateMode::Fast;
    t.LookAtStartup = false;
    t.IsPlaying = true;
    t.AutoKill = true;
    t.CreationLocked = false;
    t.StartupDone = false;
    t.PlayedOnce = false;
    t.DelayComplete = true;
    t.IsComplete = false;
    t.IsBackwards = false;
    t.IsRelative = false;
    t.Unscaled = false;
    t.IsSequenced = false;
    t.HasManualStart = false;
    t.HasTarget = false;
    t.HasLink = false;
    t.HasBound = false;
    t.EaseType = Eases::Default;
    t.Overshoot = Eases::DefaultOvershoot;
    t.Period = Eases::DefaultPeriod;
    t.Loop = LoopType::Restart;
    t.Loops = 1;
    t.CompletedLoops = 0;
    t.Delay = t.ElapsedDelay = t.Duration = t.Position = 0;
    t.Target.Reset();
    t.Bound.Reset();
    t.Link.reset();
    for (int i = 0; i < 4; ++i) t.Start[i] = t.End[i] = t.Change[i] = 0;
    t.LookAtPoint = Vector3::Zero();
    t.LookAtUp = Vector3::Up();
    t.Get = nullptr;
    t.Set = nullptr;
    t.Path.Points.clear();
    t.Path.Times.clear();
    t.Path.Length = 0;
    t.Path.OrientToPath = false;
    t.Path.LookAhead = 0;
    t.Path.SegmentEnd = 1;
    t.OnStart = nullptr;
    t.OnUpdate = nullptr;
    t.OnStepComplete = nullptr;
    t.OnComplete = nullptr;
    t.OnKill = nullptr;
    t.Items.clear();
    t.LastInsertTime = 0;
}

void TweenManager::Compact() {
    size_t kept = 0;
    for (const ActiveEntry& entry : _active) {
        const TweenData& t = _pool[entry.Slot];
        // `kept` never runs ahead of the entry being read, so the list is packed in place and
        // creation order holds. Nested tweens drop out, since their sequence moves them.
        if (t.Alive && t.Generation == entry.Generation && !t.IsSequenced) _active[kept++] = entry;
    }
    _active.resize(kept);
}

// --- death ----------------------------------------------------------------------------------------

bool TweenManager::TargetGone(const TweenData& t) {
    // The Has flags tell a tween that never had a target, which lives on, from one whose target
    // has died.
    return (t.HasTarget && !t.Target) || (t.HasBound && !t.Bound) || (t.HasLink && !t.Link->Alive);
}

bool TweenManager::Survives(TweenData& t, uint32_t generation) {
    if (!t.Alive || t.Generation != generation) return false;
    if (TargetGone(t)) {
        KillSilently(t);
        return false;
    }
    return true;
}

void TweenManager::Despawn(TweenData& t) {
    if (!t.Alive) return;
    BusyScope busy(*this);
    // Dead before OnKill runs, so looking up the tween's own id in there finds nothing and OnKill
    // cannot run twice.
    MarkDead(t);
    if (t.OnKill) Invoke(t.OnKill);
    if (t.Type == Kind::Sequence)
        for (size_t i = 0; i < t.Items.size(); ++i) {
            const TweenDetail::SequenceItem& item = t.Items[i];
            if (item.IsCallback) continue;
            if (TweenData* nested = FindSlot(item.Slot, item.Generation)) Despawn(*nested);
        }
}

void TweenManager::KillSilently(TweenData& t) {
    if (!t.Alive) return;
    BusyScope busy(*this);
    MarkDead(t);
    if (t.Type == Kind::Sequence)
        for (const TweenDetail::SequenceItem& item : t.Items) {
            if (item.IsCallback) continue;
            if (TweenData* nested = FindSlot(item.Slot, item.Generation)) KillSilently(*nested);
        }
}

// --- the update loop ------------------------------------------------------------------------------

void TweenManager::Step(float scaledSeconds, float unscaledSeconds) {
    assert(!_stepping && "TweenManager::Step is not re-entrant");
    BusyScope busy(*this);
    _stepping = true;
    // Tweens created during the loop are appended and wait for the next step.
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy, because a callback that creates a tween appends to _active and may move its
        // storage. Pool addresses are stable, so `t` can stay a reference.
        const ActiveEntry entry = _active[i];
        TweenData& t = _pool[entry.Slot];
        if (!t.Alive || t.Generation != entry.Generation || t.IsSequenced) continue;
        // Tested before IsPlaying, so a paused tween whose target died is removed too.
        if (TargetGone(t)) {
            KillSilently(t);
            continue;
        }
        if (!t.IsPlaying) continue;
        t.CreationLocked = true;
        double delta = t.Unscaled ? unscaledSeconds : scaledSeconds;
        if (delta < SkipDelta && delta > -SkipDelta) continue;
        if (!t.DelayComplete) {
            // With Delay 0.5, ElapsedDelay 0.45 and a delta of 0.1, elapsed is 0.55: the delay
            // ends and the remaining 0.05 is played in this same step.
            const double elapsed = t.ElapsedDelay + delta;
            if (elapsed < t.Delay - TimeEpsilon) {
                t.ElapsedDelay = elapsed;
                continue;
            }
            // The delay is over: the rest of this step already plays (and OnStart fires now).
            t.ElapsedDelay = t.Delay;
            t.DelayComplete = true;
            delta = elapsed - t.Delay;
            if (delta < TimeEpsilon) delta = 0;
        }
        if (!t.StartupDone && !Startup(t)) {
            Despawn(t);
            continue;
        }
        double toPosition = t.Position;
        // A loop that ended exactly rests at Position = Duration with that loop already counted,
        // and the while below counts it once more. With Duration 1, Position 1, one loop of three
        // done and a delta of 0.25, 1.25 becomes 0.25 with two loops, and the correction brings
        // the count back to one.
        const bool wasEndPosition = toPosition >= t.Duration;
        int toCompletedLoops = t.CompletedLoops;
        if (t.Duration <= 0) {
            toPosition = 0;
            toCompletedLoops = t.Loops == -1 ? t.CompletedLoops + 1 : t.Loops;
        } else {
            toPosition += delta;
            // The epsilon lets a sum of deltas that falls a hair short still end the loop; the
            // tiny negative rest is set to 0 below.
            while (toPosition >= t.Duration - TimeEpsilon && (t.Loops == -1 || toCompletedLoops < t.Loops)) {
                toPosition -= t.Duration;
                ++toCompletedLoops;
            }
            if (toPosition < TimeEpsilon) toPosition = 0;
            if (wasEndPosition) --toCompletedLoops;
            // A finished tween holds its end: Position 0.9 plus 0.3 in a single loop of Duration 1
            // leaves 0.2, which is replaced by 1.
            if (t.Loops != -1 && toCompletedLoops >= t.Loops) toPosition = t.Duration;
        }
        const uint32_t generation = t.Generation;
        if (DoGoto(t, toPosition, toCompletedLoops, UpdateMode::Update) && t.Generation == generation) Despawn(t);
    }
    _stepping = false;
    Compact();
}

// Moves a tween to a point of its timeline, applies the value and runs the callbacks that this crosses.
// Returns true when the tween must be removed (it completed with auto-kill, or something failed; it may
// already be dead then).
bool TweenManager::DoGoto(TweenData& t, double toPosition, int toCompletedLoops, UpdateMode mode) {
    const uint32_t generation = t.Generation;
    if (!t.StartupDone && !Startup(t)) return true;
    if (!Survives(t, generation)) return true;
    t.CreationLocked = true;
    // Jumps leave PlayedOnce alone, so OnStart waits for the first step that really plays.
    if (!t.PlayedOnce && mode == UpdateMode::Update) {
        t.PlayedOnce = true;
        if (t.OnStart) {
            Invoke(t.OnStart);
            if (!Survives(t, generation)) return true;
        }
    }
    // Read only now, since OnStart may itself have jumped the tween.
    const double prevPosition = t.Position;
    const int prevCompletedLoops = t.CompletedLoops;
    t.CompletedLoops = toCompletedLoops;
    const bool wasRewinded = t.Position <= 0 && prevCompletedLoops <= 0;
    const bool wasComplete = t.IsComplete;
    if (t.Loops != -1) t.IsComplete = t.CompletedLoops == t.Loops;
    int newCompletedSteps = 0;
    if (mode == UpdateMode::Update) {
        if (t.IsBackwards) {
            newCompletedSteps = t.CompletedLoops < prevCompletedLoops
                                    ? prevCompletedLoops - t.CompletedLoops
                                    : (toPosition <= 0 && !wasRewinded ? 1 : 0);
            // Leaving the end takes back a loop without finishing one: when a complete one-loop
            // tween of Duration 1 moves back to 0.5, CompletedLoops drops from 1 to 0 and that
            // step is cancelled.
            if (wasComplete) --newCompletedSteps;
        } else {
            newCompletedSteps = t.CompletedLoops > prevCompletedLoops ? t.CompletedLoops - prevCompletedLoops : 0;
        }
    } else if (t.Type == Kind::Sequence) {
        // For a jump only ApplySequence uses this, for the parity of a yoyo; no OnStepComplete
        // comes from it.
        newCompletedSteps = std::abs(prevCompletedLoops - toCompletedLoops);
    }
    // Position 0 of a later loop is the end of the previous one.
    t.Position = toPosition;
    if (t.Position > t.Duration) t.Position = t.Duration;
    else if (t.Position <= 0) t.Position = t.CompletedLoops > 0 || t.IsComplete ? t.Duration : 0;
    // Can only turn playing off: forwards at completion, backwards at the start of the first loop.
    if (t.IsPlaying) t.IsPlaying = t.IsBackwards ? !(t.CompletedLoops == 0 && t.Position <= 0) : !t.IsComplete;
    // Every second yoyo loop runs in reverse. At Position = Duration the loop on show is the one
    // just counted, so the parity flips: with one loop done, a position halfway is in the second
    // pass and inverted, while a position at the end still shows the end value of the first pass.
    const bool useInversePosition =
        t.HasLoops() && t.Loop == LoopType::Yoyo &&
        (t.Position < t.Duration ? t.CompletedLoops % 2 != 0 : t.CompletedLoops % 2 == 0);

    if (ApplyTween(t, prevPosition, prevCompletedLoops, newCompletedSteps, useInversePosition, mode)) return true;
    if (!Survives(t, generation)) return true;

    if (t.OnUpdate) {
        Invoke(t.OnUpdate);
        if (!Survives(t, generation)) return true;
    }
    if (newCompletedSteps > 0 && mode == UpdateMode::Update && t.OnStepComplete) {
        for (int i = 0; i < newCompletedSteps; ++i) {
            Invoke(t.OnStepComplete);
            if (!Survives(t, generation)) return true;
        }
    }
    // No mode test here: a jump to the end fires OnComplete too, but only on the change to
    // complete.
    if (t.IsComplete && !wasComplete && t.OnComplete) {
        Invoke(t.OnComplete);
        if (!Survives(t, generation)) return true;
    }
    // With AutoKill off the finished tween stays alive at its end, which is how a sequence can
    // replay its nested tweens.
    return t.AutoKill && t.IsComplete;
}

// A jump to `to` seconds of play (loops included): the usual library's Goto.
bool TweenManager::GotoInternal(TweenData& t, double to, bool andPlay, UpdateMode mode) {
    t.IsPlaying = andPlay;
    t.DelayComplete = true;
    t.ElapsedDelay = t.Delay;
    if (to < 0) to = 0;
    int toCompletedLoops;
    double toPosition;
    if (t.Duration <= 0) {
        toCompletedLoops = t.Loops == -1 ? 1 : t.Loops;
        toPosition = 0;
    } else {
        const double loops = std::floor(to / t.Duration);
        toCompletedLoops = loops > 1e9 ? 1000000000 : static_cast<int>(loops);
        // For Duration 2 and three loops, `to` = 5 gives two loops and position 1; `to` = 7 gives
        // three loops and position 1, which the clamp below turns into the end, position 2.
        toPosition = to - toCompletedLoops * t.Duration;
        if (toPosition >= t.Duration - TimeEpsilon) {
            ++toCompletedLoops;
            toPosition -= t.Duration;
        }
        if (toPosition < TimeEpsilon) toPosition = 0;
    }
    if (t.Loops != -1 && toCompletedLoops >= t.Loops) {
        toCompletedLoops = t.Loops;
        toPosition = t.Duration;
    }
    return DoGoto(t, toPosition, toCompletedLoops, mode);
}

bool TweenManager::Startup(TweenData& t) {
    if (TargetGone(t)) {
        KillSilently(t);
        return false;
    }
    return t.Type == Kind::Sequence ? StartupSequence(t) : StartupTweener(t);
}

bool TweenManager::ApplyTween(TweenData& t, double prevPosition, int prevCompletedLoops, int newCompletedSteps,
                              bool useInversePosition, UpdateMode mode) {
    if (t.Type == Kind::Sequence)
        return ApplySequence(t, prevPosition, prevCompletedLoops, newCompletedSteps, useInversePosition, mode);
    return ApplyTweener(t, useInversePosition);
}

// --- control --------------------------------------------------------------------------------------

namespace {
// The sequence sets a nested tween's position itself, and outside control would pull it off the
// timeline. The manager's own moves go through GotoInternal and Despawn, which do not ask.
bool RefuseNested(const TweenDetail::TweenData& t, const char* what) {
    if (!t.IsSequenced) return false;
    Log::Warning(std::string("Tween.") + what + ": the tween is nested in a sequence; control the sequence");
    return true;
}
}  // namespace

void TweenManager::KillTween(TweenData& t, bool complete) {
    if (RefuseNested(t, "Kill")) return;
    BusyScope busy(*this);
    const uint32_t generation = t.Generation;
    if (complete) {
        CompleteTween(t);
        // CompleteTween has already removed the tween if AutoKill is on; one without it, or an
        // endless one, can still be alive and dies below.
        if (!t.Alive || t.Generation != generation) return;
    }
    Despawn(t);
}

void TweenManager::CompleteTween(TweenData& t) {
    if (RefuseNested(t, "Complete")) return;
    if (t.Loops == -1 || t.IsComplete) return;
    BusyScope busy(*this);
    const uint32_t generation = t.Generation;
    // Goto mode completes without OnStart, OnStepComplete or the callbacks placed in a sequence;
    // OnUpdate and OnComplete still run.
    const bool needsKilling = DoGoto(t, t.Duration, t.Loops, UpdateMode::Goto);
    if (!t.Alive || t.Generation != generation) return;
    t.IsPlaying = false;
    if (needsKilling || t.AutoKill) Despawn(t);
}

void TweenManager::Rewind(TweenData& t) {
    t.IsPlaying = false;
    if (t.Delay > 0) {
        t.ElapsedDelay = 0;
        t.DelayComplete = false;
    }
    // A started tween already at 0 needs no move; an unstarted one goes through DoGoto so that
    // Startup runs.
    if (t.Position > 0 || t.CompletedLoops > 0 || !t.StartupDone) {
        // At loop 0 nothing completes, so true means the start failed or the target is gone.
        if (DoGoto(t, 0, 0, UpdateMode::Goto)) Despawn(t);
    }
}

void TweenManager::RestartTween(TweenData& t) {
    if (RefuseNested(t, "Restart")) return;
    BusyScope busy(*this);
    const uint32_t generation = t.Generation;
    t.IsBackwards = false;
    Rewind(t);
    // Rewind stops the tween, so playing is switched on last, and only if the callbacks left it
    // alive.
    if (t.Alive && t.Generation == generation) t.IsPlaying = true;
}

void TweenManager::GotoTween(TweenData& t, double seconds, bool andPlay) {
    if (RefuseNested(t, "Goto")) return;
    BusyScope busy(*this);
    const uint32_t generation = t.Generation;
    t.IsBackwards = false;
    if (GotoInternal(t, seconds, andPlay, UpdateMode::Goto) && t.Alive && t.Generation == generation) Despawn(t);
}

void TweenManager::PauseTween(TweenData& t) {
    if (RefuseNested(t, "Pause")) return;
    t.IsPlaying = false;
}

void TweenManager::PlayTween(TweenData& t) {
    if (RefuseNested(t, "Play")) return;
    // A finished tween has nothing left to play; it needs a restart or a jump first.
    if (!t.IsComplete) t.IsPlaying = true;
}

int TweenManager::KillTarget(const Node* target, bool complete) {
    if (!target) return 0;
    BusyScope busy(*this);
    int killed = 0;
    // Callbacks run by the kills may append tweens, and the fixed count leaves those alone. Dead
    // entries stay listed until Compact, so indices do not shift.
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        const ActiveEntry entry = _active[i];
        TweenData& t = _pool[entry.Slot];
        if (!t.Alive || t.Generation != entry.Generation || t.IsSequenced) continue;
        if (!t.HasTarget || t.Target.Get() != target) continue;
        KillTween(t, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    BusyScope busy(*this);
    int killed = 0;
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        const ActiveEntry entry = _active[i];
        TweenData& t = _pool[entry.Slot];
        // Killing one entry may have killed a later one through its callbacks; that one is skipped
        // and not counted.
        if (!t.Alive || t.Generation != entry.Generation || t.IsSequenced) continue;
        KillTween(t, complete);
        ++killed;
    }
    return killed;
}

bool TweenManager::IsTweening(const Node* target, bool alsoPaused) const {
    if (!target) return false;
    for (const ActiveEntry& entry : _active) {
        const TweenData& t = _pool[entry.Slot];
        if (!t.Alive || t.Generation != entry.Generation || t.IsSequenced) continue;
        // A tween waiting out its delay has IsPlaying set and counts; a finished one kept without
        // AutoKill counts only with alsoPaused.
        if (t.HasTarget && t.Target.Get() == target && (alsoPaused || t.IsPlaying)) return true;
    }
    return false;
}

}  // namespace Engine
