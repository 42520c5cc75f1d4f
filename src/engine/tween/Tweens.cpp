// Tweens.cpp -- the generic tween constructors on top of the manager's pool.
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"

namespace Engine::Tweens {

using TweenDetail::Binding;
using TweenDetail::Kind;
using TweenDetail::TweenData;
using TweenDetail::ValueKind;

namespace {

// A playing tweener of `kind` with user accessors; nullptr when no world runs or an accessor is missing.
TweenData* NewCustom(ValueKind kind, bool hasAccessors, float duration, TweenId& id) {
    // Checked before the manager is looked up, so a call with a missing accessor leaves no
    // half-built record in the pool.
    if (!hasAccessors) {
        Log::Error("Tweens::To: the getter and the setter must both be set; the tween was not created");
        return nullptr;
    }
    TweenManager* manager = TweenManager::ForCurrentWorld();
    if (!manager) return nullptr;
    // The record belongs to the manager. Create also fills in `id`, which the public handle is
    // built from; the returned pointer only serves to finish the setup.
    TweenData& t = manager->Create(Kind::Tweener, id);
    t.Value = kind;
    t.Bind = Binding::Custom;
    // A negative duration becomes 0. The argument order matters for NaN: std::max returns its
    // first argument when the comparison is false, so NaN also ends up as 0.
    t.Duration = std::max(0.0f, duration);
    return &t;
}

// Each Store overload fixes the slot order of its type in the float array. The setter lambdas
// below rebuild the value from the same slots, so both sides must change together.
void Store(const Vector2& v, float* out) { out[0] = v.x, out[1] = v.y; }
void Store(const Vector3& v, float* out) { out[0] = v.x, out[1] = v.y, out[2] = v.z; }
void Store(const Color& v, float* out) { out[0] = v.r, out[1] = v.g, out[2] = v.b, out[3] = v.a; }
void Store(const Quaternion& v, float* out) { out[0] = v.x, out[1] = v.y, out[2] = v.z, out[3] = v.w; }

}  // namespace

Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    TweenId id;
    // The accessors are tested here, while they still hold their targets; the moves below leave
    // the parameters in an unspecified state.
    TweenData* t = NewCustom(ValueKind::Float, getter && setter, duration, id);
    if (!t) return {};
    // The getter is only wrapped here, not called, and no start value is stored, so the tween can
    // pick up the value current when it starts.
    t->Get = [get = std::move(getter)](float* out) { out[0] = get(); };
    t->Set = [set = std::move(setter)](const float* v) { set(v[0]); };
    t->End[0] = end;
    return Tween(id);
}

Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration) {
    TweenId id;
    TweenData* t = NewCustom(ValueKind::Vector2, getter && setter, duration, id);
    if (!t) return {};
    t->Get = [get = std::move(getter)](float* out) { Store(get(), out); };
    t->Set = [set = std::move(setter)](const float* v) { set(Vector2{v[0], v[1]}); };
    Store(end, t->End);
    return Tween(id);
}

Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration) {
    TweenId id;
    TweenData* t = NewCustom(ValueKind::Vector3, getter && setter, duration, id);
    if (!t) return {};
    t->Get = [get = std::move(getter)](float* out) { Store(get(), out); };
    t->Set = [set = std::move(setter)](const float* v) { set(Vector3{v[0], v[1], v[2]}); };
    Store(end, t->End);
    return Tween(id);
}

Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
    TweenId id;
    TweenData* t = NewCustom(ValueKind::Color, getter && setter, duration, id);
    if (!t) return {};
    t->Get = [get = std::move(getter)](float* out) { Store(get(), out); };
    t->Set = [set = std::move(setter)](const float* v) { set(Color{v[0], v[1], v[2], v[3]}); };
    Store(end, t->End);
    return Tween(id);
}

Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end,
         float duration) {
    TweenId id;
    // Color also fills four floats, so the value kind is what tells a rotation from a color.
    TweenData* t = NewCustom(ValueKind::Quaternion, getter && setter, duration, id);
    if (!t) return {};
    t->Get = [get = std::move(getter)](float* out) { Store(get(), out); };
    t->Set = [set = std::move(setter)](const float* v) { set(Quaternion{v[0], v[1], v[2], v[3]}); };
    Store(end, t->End);
    return Tween(id);
}

Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
    TweenManager* manager = TweenManager::ForCurrentWorld();
    if (!manager) return {};
    TweenId id;
    TweenData& t = manager->Create(Kind::Tweener, id);
    t.Value = ValueKind::Float;
    t.Bind = Binding::Virtual;
    // The caller gives both ends, so Start is filled here and Get stays unset.
    t.HasManualStart = true;
    t.Duration = std::max(0.0f, duration);
    t.Start[0] = from;
    t.End[0] = to;
    // An empty callback is not wrapped, because calling an empty std::function throws
    // std::bad_function_call. The tween is still created and its handle returned; it just has no
    // setter.
    if (onUpdate) t.Set = [update = std::move(onUpdate)](const float* v) { update(v[0]); };
    return Tween(id);
}

Sequence CreateSequence() {
    TweenManager* manager = TweenManager::ForCurrentWorld();
    if (!manager) return {};
    TweenId id;
    manager->Create(Kind::Sequence, id);
    return Sequence(id);
}

int Kill(const Node* target, bool complete) {
    TweenManager* manager = TweenManager::Current();
    // Without a manager there is nothing to kill, so the count is 0.
    return manager ? manager->KillTarget(target, complete) : 0;
}

int KillAll(bool complete) {
    TweenManager* manager = TweenManager::Current();
    return manager ? manager->KillAll(complete) : 0;
}

bool IsTweening(const Node* target) {
    TweenManager* manager = TweenManager::Current();
    return manager && manager->IsTweening(target);
}

int ActiveCount() {
    TweenManager* manager = TweenManager::Current();
    return manager ? static_cast<int>(manager->ActiveCount()) : 0;
}

}  // namespace Engine::Tweens
