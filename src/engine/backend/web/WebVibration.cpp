// WebVibration.cpp -- the pulse lengths and the call into the page.
#include "engine/backend/web/WebVibration.h"

#include <emscripten.h>

namespace Engine {

int WebVibration::Milliseconds(HapticPulse pulse) {
    switch (pulse) {
        case HapticPulse::Light: return 15;
        case HapticPulse::Medium: return 30;
        case HapticPulse::Heavy: return 60;
    }
    return 0;
}

void WebVibration::Play(HapticPulse pulse) {
    EM_ASM({ if (navigator.vibrate) navigator.vibrate($0); }, Milliseconds(pulse));
}

}  // namespace Engine
