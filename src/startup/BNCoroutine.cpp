// BNCoroutine.cpp -- the host's lookup and its routines on the world's frame scheduler.
#include "startup/BNCoroutine.h"

#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Helpers::CoroutineUtils {

namespace {
// Keeps one component as the owner of delayed callbacks. Instance() finds or creates it and
// remembers it through a weak reference, and Awake() marks its node persistent. Timer() and
// WaitFrame() register callbacks on the world's scheduler with the component as owner, which lets
// OnDestroy() cancel those still pending.
Engine::Weak<BNCoroutine>& Recorded() {
    static Engine::Weak<BNCoroutine> recorded;
    return recorded;
}
}  // namespace

std::mutex& BNCoroutine::InstanceLock() {
    static std::mutex lock;
    return lock;
}

BNCoroutine& BNCoroutine::Instance() {
    // Held through lookup and creation, so two threads cannot each make a host. The mutex is not
    // recursive: nothing run from here may call Instance() again.
    std::lock_guard<std::mutex> guard(InstanceLock());
    if (BNCoroutine* recorded = Recorded().Get()) return *recorded;
    Engine::World& world = Engine::World::Current();
    if (BNCoroutine* existing = world.FindObjectOfType<BNCoroutine>(true)) {
        Recorded() = existing;
        return *existing;
    }
    Engine::Node* node = world.ActiveScene().CreateNode(HostName);
    BNCoroutine* host = node->AddComponent<BNCoroutine>();
    Recorded() = host;
    return *host;
}

void BNCoroutine::Awake() { GetWorld().MarkPersistent(GetNode()); }

void BNCoroutine::OnDestroy() { GetWorld().Scheduler().CancelOwnedBy(this); }

BNCoroutine::Handle BNCoroutine::Timer(float time, std::function<void()> callback) {
    return GetWorld().Scheduler().After(time, std::move(callback), this);
}

BNCoroutine::Handle BNCoroutine::WaitFrame(int frameCount, std::function<void()> callback) {
    return GetWorld().Scheduler().AfterFrames(frameCount, std::move(callback), this);
}

void BNCoroutine::Stop(Handle handle) { GetWorld().Scheduler().Cancel(handle); }

}  // namespace Helpers::CoroutineUtils
