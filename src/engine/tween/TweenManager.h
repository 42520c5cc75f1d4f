// TweenManager.h -- the world system that owns every tween and sequence and steps them after Update.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/WorldSystem.h"
#include "engine/tween/TweenData.h"

namespace Engine {

class World;
class Node;

/// Reached as `world.GetSystem<TweenManager>()` (the Tweens functions and node shortcuts do that). Each
/// frame, in OnAfterUpdate, it steps every live top-level tween in creation order with the frame's scaled
/// delta (unscaled for tweens with SetUpdate(true)). Tweens created while it steps (in callbacks) first
/// move on the next step. Tween storage is pooled: stepping allocates nothing once the pool and its
/// lists have grown to the number of live tweens; creating a tween may allocate (callbacks, paths).
///
/// One manager exists at a time (one world at a time); handles of an earlier manager's tweens are dead.
class TweenManager final : public WorldSystem {
public:
    explicit TweenManager(World& world);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void OnAfterUpdate() override;
    /// Steps every live top-level tween once; the world's frame does this with its own deltas.
    void Step(float scaledSeconds, float unscaledSeconds);

    /// The running manager, or nullptr.
    static TweenManager* Current();
    /// The running world's manager, created on first use; nullptr (logged) when no world runs.
    static TweenManager* ForCurrentWorld();

    /// Live top-level tweens and sequences (nested tweens are not counted).
    size_t ActiveCount() const;
    /// Slots ever allocated (live, nested and free ones).
    size_t PoolSize() const { return _pool.size(); }
    /// Kills every top-level tween whose target is `target`; returns how many. Tweens nested in a
    /// sequence belong to their sequence and are left alone.
    int KillTarget(const Node* target, bool complete);
    int KillAll(bool complete);
    /// Whether a live top-level tween has `target` as its target.
    bool IsTweening(const Node* target, bool alsoPaused = true) const;

    // --- used by the tween module (Tweens, NodeTweens, handles) -------------------------------------
    /// A new playing tweener (or sequence) at the end of the update order. The reference stays valid
    /// until the tween dies; the id is filled in.
    TweenDetail::TweenData& Create(TweenDetail::Kind kind, TweenId& id);
    TweenDetail::TweenData* Find(const TweenId& id);
    void KillTween(TweenDetail::TweenData& t, bool complete);
    void CompleteTween(TweenDetail::TweenData& t);
    void RestartTween(TweenDetail::TweenData& t);
    void GotoTween(TweenDetail::TweenData& t, double seconds, bool andPlay);
    void PauseTween(TweenDetail::TweenData& t);
    void PlayTween(TweenDetail::TweenData& t);
    /// Sequence building (the sequence must not have been stepped yet).
    void SequenceInsert(TweenDetail::TweenData& s, TweenDetail::TweenData& t, double atPosition);
    void SequenceJoin(TweenDetail::TweenData& s, TweenDetail::TweenData& t) { SequenceInsert(s, t, s.LastInsertTime); }
    void SequencePrepend(TweenDetail::TweenData& s, TweenDetail::TweenData& t);
    void SequenceInsertCallback(TweenDetail::TweenData& s, double atPosition, std::function<void()> callback);
    void SequenceAppendInterval(TweenDetail::TweenData& s, double seconds);
    void SequencePrependInterval(TweenDetail::TweenData& s, double seconds);

private:
    using TweenData = TweenDetail::TweenData;
    using UpdateMode = TweenDetail::UpdateMode;

    struct ActiveEntry {
        uint32_t Slot;
        uint32_t Generation;
    };
    /// Keeps slot storage (and the callbacks being run) alive while callbacks may be on the stack; the
    /// slots of tweens that died meanwhile are recycled when the outermost scope closes.
    class BusyScope {
    public:
        explicit BusyScope(TweenManager& manager) : _manager(manager) { ++_manager._busy; }
        ~BusyScope() {
            if (--_manager._busy == 0) _manager.FlushReleases();
        }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        TweenManager& _manager;
    };

    // TweenManager.cpp: the update loop and the timeline core of the usual library.
    bool DoGoto(TweenData& t, double toPosition, int toCompletedLoops, UpdateMode mode);
    bool GotoInternal(TweenData& t, double to, bool andPlay, UpdateMode mode);
    bool Startup(TweenData& t);
    bool ApplyTween(TweenData& t, double prevPosition, int prevCompletedLoops, int newCompletedSteps,
                    bool useInversePosition, UpdateMode mode);
    void Rewind(TweenData& t);
    /// Removes the tween with its OnKill (and its nested tweens with theirs).
    void Despawn(TweenData& t);
    /// Removes the tween without any callback (its target died).
    void KillSilently(TweenData& t);
    void MarkDead(TweenData& t);
    /// False when the tween is gone, killing it silently first if its target or link died.
    bool Survives(TweenData& t, uint32_t generation);
    static bool TargetGone(const TweenData& t);
    TweenData* FindSlot(uint32_t slot, uint32_t generation);
    void FlushReleases();
    /// Runs a callback held by a tween. It is moved out while it runs, so the callback may replace it
    /// (or kill its tween) without destroying the function that is executing.
    static void Invoke(std::function<void()>& callback);
    void ResetSlot(TweenData& t);
    /// Room in the slot lists for every slot the pool holds, grown with the pool (never mid-frame).
    void ReserveBookkeeping();
    void Compact();

    // TweenApply.cpp: tweeners' start values and value application.
    bool StartupTweener(TweenData& t);
    bool ApplyTweener(TweenData& t, bool useInversePosition);
    bool ReadValue(TweenData& t, float* out);
    void WriteValue(TweenData& t, Node* bound, const float* value);

    // TweenSequence.cpp: sequences' timelines.
    bool StartupSequence(TweenData& s);
    bool ApplySequence(TweenData& s, double prevPosition, int prevCompletedLoops, int newCompletedSteps,
                       bool useInversePosition, UpdateMode mode);
    bool ApplyInternalCycle(TweenData& s, double fromPos, double toPos, UpdateMode mode, bool useInverse,
                            bool prevPosIsInverse, bool multiCycleStep);
    bool ValidateAddToSequence(TweenData& s, TweenData* t);

    World& _world;
    uint32_t _serial;
    TweenDetail::TweenPool _pool;      // stable addresses: callbacks may create tweens mid-step
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _pendingRelease;
    std::vector<ActiveEntry> _active;  // creation order; stale entries are skipped, then compacted
    int _busy = 0;
    bool _stepping = false;
};

}  // namespace Engine
