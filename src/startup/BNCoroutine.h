// BNCoroutine.h -- the one host of delayed callbacks for the whole run; it survives scene loads.
#pragma once

#include <functional>
#include <mutex>

#include "engine/scene/Component.h"
#include "engine/time/FrameScheduler.h"

namespace Helpers::CoroutineUtils {

/// Timers and frame waits started here keep running across scene loads: callers that must not act
/// after their level is gone capture weak handles and check them in the callback.
class BNCoroutine : public Engine::Component {
public:
    using Handle = Engine::FrameScheduler::Handle;
    static constexpr Handle NoHandle = Engine::FrameScheduler::NoHandle;
    static constexpr const char* HostName = "CreaCoroutine";

    /// The host: the recorded one if alive, else one found among the loaded objects, else a new node
    /// "CreaCoroutine" carrying a new host.
    static BNCoroutine& Instance();

    /// Runs `callback` once after `time` seconds of scaled game time (a time scale of 0 holds it),
    /// on a later frame, never inside this call.
    Handle Timer(float time, std::function<void()> callback);
    /// Runs `callback` after `frameCount` frame ends; 0 or less runs it at once, inside this call.
    Handle WaitFrame(int frameCount, std::function<void()> callback);
    /// Stops that routine; a null or finished handle is ignored.
    void Stop(Handle handle);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static std::mutex& InstanceLock();
};

}  // namespace Helpers::CoroutineUtils
