// Haptics.cpp -- the global switch and the record of recent pulses.
#include "engine/platform/Haptics.h"

namespace Engine {

namespace {

struct HapticsState {
    bool enabled = true;
    std::function<void(HapticPulse)> output;
    std::vector<HapticPulse> recent;
};

HapticsState& State() {
    static HapticsState state;
    return state;
}

constexpr size_t RecentCapacity = 64;

}  // namespace

const char* HapticPulseName(HapticPulse pulse) {
    switch (pulse) {
        case HapticPulse::Light: return "light";
        case HapticPulse::Medium: return "medium";
        case HapticPulse::Heavy: return "heavy";
    }
    return "?";
}

void Haptics::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Haptics::IsEnabled() { return State().enabled; }

void Haptics::Play(HapticPulse pulse) {
    HapticsState& state = State();
    if (!state.enabled) return;
    // Room for all of them once, so a pulse in play never grows the list.
    if (state.recent.capacity() < RecentCapacity) state.recent.reserve(RecentCapacity);
    if (state.recent.size() < RecentCapacity) state.recent.push_back(pulse);
    if (state.output) state.output(pulse);
}

void Haptics::SetOutput(std::function<void(HapticPulse)> output) { State().output = std::move(output); }

std::vector<HapticPulse> Haptics::TakeRecent() {
    // A copy, so the list keeps its room for the next pulses.
    std::vector<HapticPulse> taken(State().recent);
    State().recent.clear();
    return taken;
}

void Haptics::Reset() { State() = HapticsState{}; }

}  // namespace Engine
