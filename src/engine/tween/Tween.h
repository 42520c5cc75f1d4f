// Tween.h -- handles to running tweens and sequences: fluent setup, control and queries.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace Engine {

class Node;
class Object;

/// How a tween with more than one loop goes round: from the start again, back and forth, or (value
/// tweens only) on from where the last loop ended.
enum class LoopType { Restart, Yoyo, Incremental };
/// Euler rotation tweens: Fast takes the shortest way on each axis (ends above 360 are wrapped);
/// FastBeyond360 turns by exactly end - start, so (360, 0, 0) from (0, 0, 0) is a full turn.
enum class RotateMode { Fast, FastBeyond360 };
/// Path tweens: straight segments between the points.
enum class PathType { Linear };

/// Which manager a tween lives in (its serial) and where (slot, generation). Plain value.
struct TweenId {
    uint32_t Serial = 0;
    uint32_t Slot = 0;
    uint32_t Generation = 0;
    friend bool operator==(const TweenId&, const TweenId&) = default;
};

/// The operations behind the handles; they look the tween up and do nothing when it is gone.
namespace TweenOps {
void SetDelay(const TweenId& id, float seconds);
void SetEase(const TweenId& id, Ease ease, float overshootOrAmplitude, float period);
void SetLoops(const TweenId& id, int loops, const LoopType* type);
void SetUpdate(const TweenId& id, bool unscaled);
void SetRelative(const TweenId& id, bool relative);
void SetAutoKill(const TweenId& id, bool autoKill);
void SetTarget(const TweenId& id, Node* target);
void SetLink(const TweenId& id, const Object* owner);
void SetLookAt(const TweenId& id, float lookAhead);
enum class Callback { Start, Update, StepComplete, Complete, Kill };
void SetCallback(const TweenId& id, Callback which, std::function<void()> callback);
void Kill(const TweenId& id, bool complete);
void Complete(const TweenId& id);
void Pause(const TweenId& id);
void Play(const TweenId& id);
void Restart(const TweenId& id);
void Goto(const TweenId& id, float seconds, bool andPlay);
bool IsActive(const TweenId& id);
bool IsPlaying(const TweenId& id);
bool IsComplete(const TweenId& id);
float Elapsed(const TweenId& id, bool includeLoops);
float Duration(const TweenId& id, bool includeLoops);
float Delay(const TweenId& id);
int Loops(const TweenId& id);
int CompletedLoops(const TweenId& id);
Node* Target(const TweenId& id);
}  // namespace TweenOps

/// What tweens and sequences share. A handle is a plain value: copy it freely and keep it as long as you
/// like. Once the tween is gone (completed, killed, or its target destroyed) every call is a no-op and
/// every query answers false or 0. Setup calls chain: `DOMove(node, to, 1).SetEase(Ease::Linear).SetDelay(0.5f)`.
///
/// Time rules (those of the usual tweening library): a tween plays as soon as it is created and first
/// moves on the tween manager's next step (the current frame's if it is created before the after-update
/// phase). Its delay, in seconds, passes before the first loop only; OnStart fires on the step where the
/// delay has passed, before the first value is applied, and that is also when the start values are read
/// from the target. Each loop carries the time left over from the previous one; a step past the end lands
/// exactly on the end value and fires OnComplete in the same step. Scaled tweens freeze at time scale 0.
template <class Self>
class TweenHandle {
public:
    // --- setup (delay, loops, relative and auto-kill are fixed once the tween has been stepped) -------
    /// Seconds before the tween starts.
    Self& SetDelay(float seconds) { TweenOps::SetDelay(_id, seconds); return Me(); }
    /// The default is OutQuad for tweens, Linear for sequences.
    Self& SetEase(Ease ease) { TweenOps::SetEase(_id, ease, Eases::DefaultOvershoot, Eases::DefaultPeriod); return Me(); }
    /// With the overshoot of the Back curves or the amplitude of the Elastic ones.
    Self& SetEase(Ease ease, float overshootOrAmplitude, float period = Eases::DefaultPeriod) {
        TweenOps::SetEase(_id, ease, overshootOrAmplitude, period);
        return Me();
    }
    /// `loops` plays in all (1: once; -1: endless; 0 counts as 1), keeping the loop type.
    Self& SetLoops(int loops) { TweenOps::SetLoops(_id, loops, nullptr); return Me(); }
    Self& SetLoops(int loops, LoopType type) { TweenOps::SetLoops(_id, loops, &type); return Me(); }
    /// true: driven by unscaled time (runs while the game is paused at time scale 0).
    Self& SetUpdate(bool unscaled) { TweenOps::SetUpdate(_id, unscaled); return Me(); }
    /// The end value counts from the start value (end = start + given).
    Self& SetRelative(bool relative = true) { TweenOps::SetRelative(_id, relative); return Me(); }
    /// false: the tween stays alive (and can be restarted) after it completes; it must then be killed.
    Self& SetAutoKill(bool autoKill) { TweenOps::SetAutoKill(_id, autoKill); return Me(); }
    /// The node the tween belongs to: Tweens::Kill(node) finds it, and it dies silently with the node.
    /// Node shortcuts set it themselves.
    Self& SetTarget(Node* target) { TweenOps::SetTarget(_id, target); return Me(); }
    /// Another object (a component, say) the tween dies with, silently, as with its target.
    Self& SetLink(const Object& owner) { TweenOps::SetLink(_id, &owner); return Me(); }

    /// When the delay has passed, before the first value is applied; once.
    Self& OnStart(std::function<void()> callback) { return On(TweenOps::Callback::Start, std::move(callback)); }
    /// After every step that applied a value.
    Self& OnUpdate(std::function<void()> callback) { return On(TweenOps::Callback::Update, std::move(callback)); }
    /// At the end of each loop (also the last).
    Self& OnStepComplete(std::function<void()> callback) { return On(TweenOps::Callback::StepComplete, std::move(callback)); }
    /// When the last loop ends (never for endless loops), or on Complete() / Kill(true).
    Self& OnComplete(std::function<void()> callback) { return On(TweenOps::Callback::Complete, std::move(callback)); }
    /// When the tween is killed or removed after completing; not when it dies with its target.
    Self& OnKill(std::function<void()> callback) { return On(TweenOps::Callback::Kill, std::move(callback)); }

    // --- control (ignored on tweens nested in a sequence: control the sequence) ----------------------
    /// Removes the tween. With `complete` it first jumps to the end and fires OnComplete (not for
    /// endless loops, which are simply killed).
    void Kill(bool complete = false) const { TweenOps::Kill(_id, complete); }
    /// Jumps to the end and fires OnComplete; the tween is then removed unless auto-kill is off.
    /// Endless loops ignore it.
    void Complete() const { TweenOps::Complete(_id); }
    void Pause() const { TweenOps::Pause(_id); }
    void Play() const { TweenOps::Play(_id); }
    /// Back to the start, delay included, and playing (start values are kept, OnStart does not repeat).
    void Restart() const { TweenOps::Restart(_id); }
    /// Jumps to `seconds` of play (delay excluded, loops included) and pauses unless `andPlay`.
    void Goto(float seconds, bool andPlay = false) const { TweenOps::Goto(_id, seconds, andPlay); }

    // --- queries ---------------------------------------------------------------------------------------
    bool IsActive() const { return TweenOps::IsActive(_id); }
    bool IsPlaying() const { return TweenOps::IsPlaying(_id); }
    /// Seen only inside OnComplete, or afterwards on a tween kept alive with SetAutoKill(false).
    bool IsComplete() const { return TweenOps::IsComplete(_id); }
    /// Seconds played, delay excluded; with `includeLoops` the finished loops count too.
    float Elapsed(bool includeLoops = true) const { return TweenOps::Elapsed(_id, includeLoops); }
    /// One loop's length, or with `includeLoops` all of them (infinity for endless loops).
    float Duration(bool includeLoops = true) const { return TweenOps::Duration(_id, includeLoops); }
    float Delay() const { return TweenOps::Delay(_id); }
    int Loops() const { return TweenOps::Loops(_id); }
    int CompletedLoops() const { return TweenOps::CompletedLoops(_id); }
    Node* Target() const { return TweenOps::Target(_id); }

    const TweenId& Id() const { return _id; }
    friend bool operator==(const TweenHandle& a, const TweenHandle& b) { return a._id == b._id; }

protected:
    TweenHandle() = default;
    explicit TweenHandle(TweenId id) : _id(id) {}
    Self& Me() { return static_cast<Self&>(*this); }
    Self& On(TweenOps::Callback which, std::function<void()> callback) {
        TweenOps::SetCallback(_id, which, std::move(callback));
        return Me();
    }

    TweenId _id;
};

/// A single tween of a value (or a path). Default-constructed: no tween.
class Tween : public TweenHandle<Tween> {
public:
    Tween() = default;
    explicit Tween(TweenId id) : TweenHandle(id) {}

    /// Path tweens only: turn the target to face the point `lookAhead` (fraction of the path, 0..1) ahead
    /// of it along the path. Near 0 it faces along the current segment.
    Tween& SetLookAt(float lookAhead) { TweenOps::SetLookAt(_id, lookAhead); return *this; }
};

/// A timeline of tweens and callbacks. Nested tweens belong to the sequence: they no longer play on
/// their own, cannot be controlled on their own, read their start values when the sequence reaches them
/// and die with it. Their delays become part of their place on the timeline. Building calls are
/// refused once the sequence has been stepped. SetDelay on a sequence waits before its first loop only,
/// as on a tween (for a pause that repeats with every loop, PrependInterval). A sequence has no target
/// unless given one: SetTarget or SetLink ties its callbacks to the node or component they touch.
class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(TweenId id) : TweenHandle(id) {}
    operator Tween() const { return Tween(_id); }

    /// At the current end of the timeline.
    Sequence& Append(const Tween& tween);
    /// Lengthens the timeline by `seconds`.
    Sequence& AppendInterval(float seconds);
    /// A callback at the current end of the timeline.
    Sequence& AppendCallback(std::function<void()> callback);
    /// At `seconds` from the start of the timeline (plus the tween's own delay).
    Sequence& Insert(float seconds, const Tween& tween);
    Sequence& InsertCallback(float seconds, std::function<void()> callback);
    /// At the same time as the last tween appended, inserted or joined.
    Sequence& Join(const Tween& tween);
    /// At the start, moving everything else later by the tween's delay and length.
    Sequence& Prepend(const Tween& tween);
    /// Moves everything later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& PrependCallback(std::function<void()> callback);
};

}  // namespace Engine
