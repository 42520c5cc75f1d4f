// Haptics.h -- vibration pulses behind one global switch; a back end plays them, headless records them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Engine {

enum class HapticPulse { Light, Medium, Heavy };

const char* HapticPulseName(HapticPulse pulse);

/// Pulses asked for while the switch is off are dropped. The last pulses are kept for automation.
class Haptics {
public:
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    static void Play(HapticPulse pulse);
    /// The device that feels the pulse (a controller's rumble); none headless.
    static void SetOutput(std::function<void(HapticPulse)> output);
    /// Pulses played since the last call, oldest first.
    static std::vector<HapticPulse> TakeRecent();
    static void Reset();
};

}  // namespace Engine
