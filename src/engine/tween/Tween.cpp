// Tween.cpp -- the handle operations: look the tween up in the running manager, then act or do nothing.
#include "engine/tween/Tween.h"

#include <algorithm>
#include <limits>

#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPath.h"

namespace Engine {

using TweenDetail::TweenData;

namespace {

// Carries out the setup, control, query and sequence-building calls made through tween handles. A
// handle holds only an id, so each call looks the tween up again through the running manager and
// keeps the pointer no longer than the call. Setters and queries work directly on the tween's
// data, while control and timeline calls are passed to the manager. When the lookup fails, setters
// and controls do nothing, queries answer false, 0 or null, and sequence calls still return the
// sequence so that a chain goes on. Setters that test CreationLocked also refuse once that flag is
// set.
struct Found {
    TweenManager* Manager = nullptr;
    TweenData* Data = nullptr;
    explicit operator bool() const { return Data != nullptr; }
};

// Serial 0 is the default-constructed handle and is turned away before a manager is asked for. If
// Find gives null, Manager is still filled in, so test the result through its bool conversion and
// not through Manager.
Found Resolve(const TweenId& id) {
    if (id.Serial == 0) return {};
    TweenManager* manager = TweenManager::Current();
    if (!manager) return {};
    return {manager, manager->Find(id)};
}

}  // namespace

namespace TweenOps {

void SetDelay(const TweenId& id, float seconds) {
    Found f = Resolve(id);
    if (!f || f.Data->CreationLocked) return;
    // A negative delay becomes 0. With the arguments in this order a NaN does too, because max
    // keeps its first argument when the comparison fails.
    f.Data->Delay = std::max(0.0f, seconds);
    // Has to agree with Delay: 0.5 leaves the delay still to be waited for, while setting it back
    // to 0 marks it as passed again.
    f.Data->DelayComplete = f.Data->Delay <= 0;
}

// There is no CreationLocked test here, so the ease can change during play; ApplyTweener reads
// these three fields afresh on each step.
void SetEase(const TweenId& id, Ease ease, float overshootOrAmplitude, float period) {
    Found f = Resolve(id);
    if (!f) return;
    f.Data->EaseType = ease;
    f.Data->Overshoot = overshootOrAmplitude;
    f.Data->Period = period;
}

void SetLoops(const TweenId& id, int loops, const LoopType* type) {
    Found f = Resolve(id);
    if (!f || f.Data->CreationLocked) return;
    // Keeps Loops at -1 or at 1 and above: -5 becomes -1 and 0 becomes 1. Duration and HasLoops
    // compare with exactly -1 to recognise endless loops.
    if (loops < -1) loops = -1;
    else if (loops == 0) loops = 1;
    f.Data->Loops = loops;
    // A null type keeps the loop type set earlier, which is how the one-argument SetLoops of the
    // handle works.
    if (type) f.Data->Loop = *type;
}

void SetUpdate(const TweenId& id, bool unscaled) {
    if (Found f = Resolve(id)) f.Data->Unscaled = unscaled;
}

void SetRelative(const TweenId& id, bool relative) {
    Found f = Resolve(id);
    if (!f || f.Data->CreationLocked) return;
    f.Data->IsRelative = relative;
}

void SetAutoKill(const TweenId& id, bool autoKill) {
    Found f = Resolve(id);
    if (!f || f.Data->CreationLocked) return;
    f.Data->AutoKill = autoKill;
}

// Changes only Target, not Bound, so a node shortcut goes on moving the node it was made for.
// HasTarget is kept apart from the weak pointer because a target that has died and one that was
// never set both read as null.
void SetTarget(const TweenId& id, Node* target) {
    Found f = Resolve(id);
    if (!f) return;
    f.Data->Target = Weak<Node>(target);
    f.Data->HasTarget = target != nullptr;
}

void SetLink(const TweenId& id, const Object* owner) {
    Found f = Resolve(id);
    if (!f) return;
    f.Data->HasLink = owner != nullptr;
    // Holds the owner's life token and not a pointer to the owner; a null owner removes the link.
    f.Data->Link = owner ? owner->Token() : nullptr;
}

void SetLookAt(const TweenId& id, float lookAhead) {
    Found f = Resolve(id);
    if (!f || f.Data->Value != TweenDetail::ValueKind::Path) return;
    f.Data->Path.OrientToPath = true;
    // Zero and negative values rise to MinLookAhead, the value at which ApplyTweener faces along
    // the current segment.
    f.Data->Path.LookAhead = std::max(lookAhead, TweenDetail::MinLookAhead);
}

// Replaces the callback set earlier for the same event; an empty function clears it.
void SetCallback(const TweenId& id, Callback which, std::function<void()> callback) {
    Found f = Resolve(id);
    if (!f) return;
    switch (which) {
        case Callback::Start: f.Data->OnStart = std::move(callback); break;
        case Callback::Update: f.Data->OnUpdate = std::move(callback); break;
        case Callback::StepComplete: f.Data->OnStepComplete = std::move(callback); break;
        case Callback::Complete: f.Data->OnComplete = std::move(callback); break;
        case Callback::Kill: f.Data->OnKill = std::move(callback); break;
    }
}

void Kill(const TweenId& id, bool complete) {
    if (Found f = Resolve(id)) f.Manager->KillTween(*f.Data, complete);
}
void Complete(const TweenId& id) {
    if (Found f = Resolve(id)) f.Manager->CompleteTween(*f.Data);
}
void Pause(const TweenId& id) {
    if (Found f = Resolve(id)) f.Manager->PauseTween(*f.Data);
}
void Play(const TweenId& id) {
    if (Found f = Resolve(id)) f.Manager->PlayTween(*f.Data);
}
void Restart(const TweenId& id) {
    if (Found f = Resolve(id)) f.Manager->RestartTween(*f.Data);
}
void Goto(const TweenId& id, float seconds, bool andPlay) {
    if (Found f = Resolve(id)) f.Manager->GotoTween(*f.Data, seconds, andPlay);
}

bool IsActive(const TweenId& id) { return static_cast<bool>(Resolve(id)); }

bool IsPlaying(const TweenId& id) {
    Found f = Resolve(id);
    return f && f.Data->IsPlaying;
}

bool IsComplete(const TweenId& id) {
    Found f = Resolve(id);
    return f && f.Data->IsComplete;
}

float Elapsed(const TweenId& id, bool includeLoops) {
    Found f = Resolve(id);
    if (!f) return 0;
    const TweenData& t = *f.Data;
    if (!includeLoops) return static_cast<float>(t.Position);
    // When a loop has just ended, Position still equals Duration while CompletedLoops already
    // counts that loop, so one is taken off. With Duration 2, CompletedLoops 1 and Position 2 the
    // result is 2, not 4; at Position 0.5 it is 2.5.
    const int loops = t.Position >= t.Duration ? t.CompletedLoops - 1 : t.CompletedLoops;
    return static_cast<float>(std::max(0, loops) * t.Duration + t.Position);
}

float Duration(const TweenId& id, bool includeLoops) {
    Found f = Resolve(id);
    if (!f) return 0;
    if (!includeLoops) return static_cast<float>(f.Data->Duration);
    // Endless loops need their own case, since multiplying by -1 would give a negative length.
    // Three loops of 2 seconds give 6; the delay is not included.
    return f.Data->Loops == -1 ? std::numeric_limits<float>::infinity()
                               : static_cast<float>(f.Data->Duration * f.Data->Loops);
}

float Delay(const TweenId& id) {
    Found f = Resolve(id);
    return f ? static_cast<float>(f.Data->Delay) : 0.0f;
}

int Loops(const TweenId& id) {
    Found f = Resolve(id);
    return f ? f.Data->Loops : 0;
}

int CompletedLoops(const TweenId& id) {
    Found f = Resolve(id);
    return f ? f.Data->CompletedLoops : 0;
}

Node* Target(const TweenId& id) {
    Found f = Resolve(id);
    return f && f.Data->HasTarget ? f.Data->Target.Get() : nullptr;
}

}  // namespace TweenOps

// --- Sequence -------------------------------------------------------------------------------------

namespace {

// The sequence and the tween to add, both live, in the same manager.
bool ResolvePair(const TweenId& sequence, const TweenId& tween, Found& s, Found& t) {
    // The kind is checked because a Sequence handle can be built from any id, including that of a
    // plain tween.
    s = Resolve(sequence);
    if (!s || s.Data->Type != TweenDetail::Kind::Sequence) return false;
    t = Resolve(tween);
    return static_cast<bool>(t);
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    Found s, t;
    // The sequence's present length is the insertion time: on a timeline 3 seconds long the tween
    // goes in at 3.
    if (ResolvePair(_id, tween.Id(), s, t)) s.Manager->SequenceInsert(*s.Data, *t.Data, s.Data->Duration);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    Found s = Resolve(_id);
    if (s && s.Data->Type == TweenDetail::Kind::Sequence) s.Manager->SequenceAppendInterval(*s.Data, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    Found s = Resolve(_id);
    if (s && s.Data->Type == TweenDetail::Kind::Sequence)
        s.Manager->SequenceInsertCallback(*s.Data, s.Data->Duration, std::move(callback));
    return *this;
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
    Found s, t;
    if (ResolvePair(_id, tween.Id(), s, t)) s.Manager->SequenceInsert(*s.Data, *t.Data, std::max(0.0f, seconds));
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
    Found s = Resolve(_id);
    if (s && s.Data->Type == TweenDetail::Kind::Sequence)
        s.Manager->SequenceInsertCallback(*s.Data, seconds, std::move(callback));
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    Found s, t;
    // No time is passed, as the place follows from earlier insertions; the order of the building
    // calls therefore matters.
    if (ResolvePair(_id, tween.Id(), s, t)) s.Manager->SequenceJoin(*s.Data, *t.Data);
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    Found s, t;
    if (ResolvePair(_id, tween.Id(), s, t)) s.Manager->SequencePrepend(*s.Data, *t.Data);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    Found s = Resolve(_id);
    if (s && s.Data->Type == TweenDetail::Kind::Sequence) s.Manager->SequencePrependInterval(*s.Data, seconds);
    return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> callback) {
    Found s = Resolve(_id);
    if (s && s.Data->Type == TweenDetail::Kind::Sequence)
        s.Manager->SequenceInsertCallback(*s.Data, 0, std::move(callback));
    return *this;
}

}  // namespace Engine
