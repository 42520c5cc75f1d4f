// WebVibration.h -- haptic pulses as the phone's vibration, where the browser offers it.
#pragma once

#include "engine/platform/Haptics.h"

namespace Engine {

/// Short buzzes through navigator.vibrate; browsers without it (and desktops) stay still.
class WebVibration {
public:
    /// How long each pulse buzzes, in milliseconds: a phone's motor is felt far sooner than a pad's rumble.
    static int Milliseconds(HapticPulse pulse);
    static void Play(HapticPulse pulse);
};

}  // namespace Engine
