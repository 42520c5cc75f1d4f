// ClipSynthesizer.h -- renders a clip description into samples: oscillators, noise, filters, envelopes.
#pragma once

#include <vector>

#include "engine/audio/ClipDescription.h"

namespace Engine {

/// Pure and deterministic: the same description gives the same samples on every machine and run.
/// Noise draws from its own generator seeded by the description, never from the game's random
/// stream, so loading sounds cannot shift a seeded run.
class ClipSynthesizer {
public:
    ClipSynthesizer() = delete;

    /// round(Duration() x 44100) samples, peak exactly `Volume` (every sample within +-Volume), a
    /// few milliseconds of fade at each end so nothing clicks; a looping clip's last sample leads
    /// smoothly into its first.
    static std::vector<float> Render(const ClipDescription& description);
};

}  // namespace Engine
