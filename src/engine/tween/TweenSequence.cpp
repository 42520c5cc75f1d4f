// TweenSequence.cpp -- sequences: building the timeline and playing it (the usual library's algorithm).
#include <cmath>

#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTime.h"

namespace Engine {

using TweenDetail::Kind;
using TweenDetail::SequenceItem;
using TweenDetail::TimeEpsilon;

// --- building -------------------------------------------------------------------------------------

bool TweenManager::ValidateAddToSequence(TweenData& s, TweenData* t) {
    if (s.CreationLocked) {
        Log::Warning("Sequence: it has started playing and can no longer be changed");
        return false;
    }
    if (!t) return true;
    if (t == &s) {
        Log::Warning("Sequence: a sequence cannot contain itself");
        return false;
    }
    if (t->IsSequenced) {
        Log::Warning("Sequence: the tween is already nested in a sequence");
        return false;
    }
    return true;
}

void TweenManager::SequenceInsert(TweenData& s, TweenData& t, double atPosition) {
    if (!ValidateAddToSequence(s, &t)) return;
    // The tween's delay becomes part of its place on the timeline.
    atPosition += t.Delay;
    s.LastInsertTime = atPosition;
    t.IsSequenced = true;
    t.CreationLocked = true;
    if (t.Loops == -1) {
        t.Loops = 1;
        Log::Warning("Sequence: endless loops are not allowed inside a sequence (only on the sequence itself); "
                     "the nested tween plays once");
    }
    t.AutoKill = false;
    t.Delay = t.ElapsedDelay = 0;
    t.DelayComplete = true;
    SequenceItem item;
    item.Position = atPosition;
    item.EndPosition = atPosition + t.Duration * t.Loops;
    item.Slot = t.Slot;
    item.Generation = t.Generation;
    if (item.EndPosition > s.Duration) s.Duration = item.EndPosition;
    s.Items.push_back(std::move(item));
}

void TweenManager::SequencePrepend(TweenData& s, TweenData& t) {
    if (!ValidateAddToSequence(s, &t)) return;
    if (t.Loops == -1) t.Loops = 1;  // SequenceInsert warns about it
    SequencePrependInterval(s, t.Delay + t.Duration * t.Loops);
    SequenceInsert(s, t, 0);
}

void TweenManager::SequenceInsertCallback(TweenData& s, double atPosition, std::function<void()> callback) {
    if (!ValidateAddToSequence(s, nullptr)) return;
    if (atPosition < 0) atPosition = 0;
    s.LastInsertTime = atPosition;
    SequenceItem item;
    item.Position = item.EndPosition = atPosition;
    item.IsCallback = true;
    item.Callback = std::move(callback);
    if (s.Duration < atPosition) s.Duration = atPosition;
    s.Items.push_back(std::move(item));
}

void TweenManager::SequenceAppendInterval(TweenData& s, double seconds) {
    if (!ValidateAddToSequence(s, nullptr)) return;
    if (seconds < 0) seconds = 0;
    s.LastInsertTime = s.Duration;
    s.Duration += seconds;
}

void TweenManager::SequencePrependInterval(TweenData& s, double seconds) {
    if (!ValidateAddToSequence(s, nullptr)) return;
    if (seconds < 0) seconds = 0;
    s.LastInsertTime = 0;
    s.Duration += seconds;
    for (SequenceItem& item : s.Items) {
        item.Position += seconds;
        item.EndPosition += seconds;
    }
}

bool TweenManager::StartupSequence(TweenData& s) {
    if (s.Items.empty() && !s.AnyCallbackSet()) return false;  // nothing to play and nobody to tell
    s.StartupDone = true;
    // Stable insertion sort by start time (few items, and no temporary buffer to allocate).
    for (size_t i = 1; i < s.Items.size(); ++i)
        for (size_t j = i; j > 0 && s.Items[j - 1].Position > s.Items[j].Position; --j)
            std::swap(s.Items[j - 1], s.Items[j]);
    if (s.IsRelative)
        for (const SequenceItem& item : s.Items)
            if (!item.IsCallback)
                if (TweenData* nested = FindSlot(item.Slot, item.Generation)) nested->IsRelative = true;
    return true;
}

// --- playing --------------------------------------------------------------------------------------

bool TweenManager::ApplySequence(TweenData& s, double prevPosition, int prevCompletedLoops, int newCompletedSteps,
                                 bool useInversePosition, UpdateMode mode) {
    const uint32_t generation = s.Generation;
    // A loop that ended exactly on a step is shown at its end (position = duration) until the next step;
    // that state is really the start of the next loop. Play on from there: rewound first (restart loops),
    // or backwards from the end (yoyo).
    const bool prevAtLoopBoundary = mode == UpdateMode::Update && !s.IsBackwards && s.Duration > 0 &&
                                    prevPosition >= s.Duration && prevCompletedLoops > 0 &&
                                    (s.Loops == -1 || prevCompletedLoops < s.Loops) &&
                                    s.CompletedLoops >= prevCompletedLoops;
    if (prevAtLoopBoundary) {
        prevPosition = 0;
        if (s.Loop == LoopType::Restart) {
            ApplyInternalCycle(s, s.Duration, 0, UpdateMode::Goto, false, false, false);
            if (!(s.Alive && s.Generation == generation)) return true;
        }
    }
    // The sequence's own ease maps its time onto the timeline.
    double prevPos = prevPosition;
    double newPos = s.Position;
    if (s.EaseType != Ease::Linear && s.Duration > 0) {
        prevPos = s.Duration * Evaluate(s.EaseType, static_cast<float>(prevPos / s.Duration), s.Overshoot, s.Period);
        newPos = s.Duration * Evaluate(s.EaseType, static_cast<float>(newPos / s.Duration), s.Overshoot, s.Period);
    }
    double from = 0;
    double to = 0;
    bool prevPosIsInverse = s.Loop == LoopType::Yoyo &&
                            (prevPos < s.Duration ? prevCompletedLoops % 2 != 0 : prevCompletedLoops % 2 == 0);
    if (s.IsBackwards) prevPosIsInverse = !prevPosIsInverse;
    // Loops finished by this step are played to their ends first.
    if (newCompletedSteps > 0) {
        const int expectedCompletedLoops = s.CompletedLoops;
        const double expectedPosition = s.Position;
        from = prevPos;
        if (mode == UpdateMode::Update) {
            for (int cyclesDone = 0; cyclesDone < newCompletedSteps; ++cyclesDone) {
                if (cyclesDone > 0) from = to;
                else if (prevPosIsInverse && !s.IsBackwards) from = s.Duration - from;
                to = prevPosIsInverse ? 0 : s.Duration;
                if (ApplyInternalCycle(s, from, to, mode, useInversePosition, prevPosIsInverse, true)) return true;
                if (s.HasLoops() && s.Loop == LoopType::Yoyo) prevPosIsInverse = !prevPosIsInverse;
            }
            // A callback moved the sequence elsewhere: that wins.
            if (expectedCompletedLoops != s.CompletedLoops || std::fabs(expectedPosition - s.Position) > 1e-12)
                return !(s.Alive && s.Generation == generation);
        } else {
            if (s.HasLoops() && s.Loop == LoopType::Yoyo && newCompletedSteps % 2 != 0) {
                prevPosIsInverse = !prevPosIsInverse;
                prevPos = s.Duration - prevPos;
            }
            newCompletedSteps = 0;
        }
    }
    // The current loop.
    if (newCompletedSteps > 0 && s.IsComplete) return false;  // the loops above already reached the end
    // This step ended exactly on a loop's end: the next loop starts on the next step.
    if (newCompletedSteps > 0 && !s.IsComplete && s.Position >= s.Duration) return false;
    if (newCompletedSteps > 0 && !s.IsComplete) {
        from = useInversePosition ? s.Duration : 0;
        // A restarting loop rewinds every nested tween first.
        if (s.Loop == LoopType::Restart && to > 0) ApplyInternalCycle(s, s.Duration, 0, UpdateMode::Goto, false, false, false);
        if (!(s.Alive && s.Generation == generation)) return true;
    } else {
        from = useInversePosition ? s.Duration - prevPos : prevPos;
    }
    return ApplyInternalCycle(s, from, useInversePosition ? s.Duration - newPos : newPos, mode, useInversePosition,
                              prevPosIsInverse, false);
}

// Plays the timeline from `fromPos` to `toPos` (backwards when toPos < fromPos): every nested tween whose
// span is touched is moved to its matching time, every callback passed is run. Returns true when the
// sequence must be removed.
bool TweenManager::ApplyInternalCycle(TweenData& s, double fromPos, double toPos, UpdateMode mode, bool useInverse,
                                      bool prevPosIsInverse, bool multiCycleStep) {
    const uint32_t generation = s.Generation;
    const bool wasPlaying = s.IsPlaying;
    const bool backwards = toPos < fromPos;
    const int count = static_cast<int>(s.Items.size());

    // Nested sequences crossed by a whole loop in one step end up at the matching end.
    auto settleNestedSequence = [&](TweenData& nested) {
        if (!multiCycleStep || nested.Type != Kind::Sequence) return;
        if (s.Position <= 0 && s.CompletedLoops == 0) {
            nested.Position = 0;
            return;
        }
        bool toZero = s.CompletedLoops == 0 || (s.IsBackwards && (s.CompletedLoops < s.Loops || s.Loops == -1));
        if (nested.IsBackwards) toZero = !toZero;
        if (useInverse) toZero = !toZero;
        if (s.IsBackwards && !useInverse && !prevPosIsInverse) toZero = !toZero;
        nested.Position = toZero ? 0 : nested.Duration;
    };
    // A nested tween that failed (its target died) leaves the timeline; true: the sequence goes too.
    auto dropNested = [&](int index, TweenData* nested) {
        if (s.Items.size() == 1 && !s.AnyCallbackSet()) return true;
        if (nested) Despawn(*nested);
        s.Items.erase(s.Items.begin() + index);
        return false;
    };

    if (backwards) {
        for (int i = count - 1; i >= 0; --i) {
            if (!(s.Alive && s.Generation == generation)) return true;
            if (!s.IsPlaying && wasPlaying) return false;  // paused by a callback
            if (i >= static_cast<int>(s.Items.size())) continue;
            const SequenceItem& item = s.Items[i];
            if (item.EndPosition < toPos - TimeEpsilon || item.Position > fromPos + TimeEpsilon) continue;
            if (item.IsCallback) {
                if (mode == UpdateMode::Update && prevPosIsInverse) Invoke(s.Items[i].Callback);
                continue;
            }
            TweenData* nested = FindSlot(item.Slot, item.Generation);
            if (nested && !nested->StartupDone) continue;  // never reached: nothing to rewind
            double gotoPos = toPos - item.Position;
            if (gotoPos < 0) gotoPos = 0;
            bool failed = !nested;
            if (nested) {
                nested->IsBackwards = true;
                failed = GotoInternal(*nested, gotoPos, false, mode);
            }
            if (!(s.Alive && s.Generation == generation)) return true;
            if (failed) {
                if (dropNested(i, FindSlot(item.Slot, item.Generation))) return true;
                continue;
            }
            settleNestedSequence(*nested);
        }
        return false;
    }

    for (int i = 0; i < static_cast<int>(s.Items.size()); ++i) {
        if (!(s.Alive && s.Generation == generation)) return true;
        if (!s.IsPlaying && wasPlaying) return false;  // paused by a callback
        const SequenceItem& item = s.Items[i];
        // Skip what lies wholly after toPos or was already passed before fromPos (something at 0 is
        // still played when the step starts at 0).
        if (item.Position > toPos + TimeEpsilon ||
            (item.Position > 0 && item.EndPosition <= fromPos + TimeEpsilon) ||
            (item.Position <= 0 && item.EndPosition < fromPos))
            continue;
        if (item.IsCallback) {
            if (mode == UpdateMode::Update) {
                const bool fire = (!s.IsBackwards && !useInverse && !prevPosIsInverse) ||
                                  (s.IsBackwards && useInverse && !prevPosIsInverse);
                if (fire) Invoke(s.Items[i].Callback);
            }
            continue;
        }
        const uint32_t slot = item.Slot;
        const uint32_t nestedGeneration = item.Generation;
        TweenData* nested = FindSlot(slot, nestedGeneration);
        double gotoPos = toPos - item.Position;
        if (gotoPos < 0) gotoPos = 0;
        bool failed = !nested;
        if (nested) {
            // Passed its end: make sure it completes (and has started, reading its start values).
            if (toPos >= item.EndPosition - TimeEpsilon) {
                if (!nested->StartupDone && !Startup(*nested)) failed = true;
                const double full = nested->FullDuration();
                if (gotoPos < full) gotoPos = full;
            }
            if (!failed) {
                nested->IsBackwards = false;
                failed = GotoInternal(*nested, gotoPos, false, mode);
            }
        }
        if (!(s.Alive && s.Generation == generation)) return true;
        if (failed) {
            if (dropNested(i, FindSlot(slot, nestedGeneration))) return true;
            --i;
            continue;
        }
        settleNestedSequence(*nested);
    }
    return false;
}

}  // namespace Engine
