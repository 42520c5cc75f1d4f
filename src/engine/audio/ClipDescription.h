// ClipDescription.h -- the short data description a clip is synthesized from, read strictly from JSON.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

enum class ClipKind { Tone, NoiseBurst, Chirp, Mix };
enum class ClipWave { Sine, Square, Triangle, Saw };
enum class ClipFilter { None, LowPass, BandPass, HighPass };

/// One generator and its settings. Kinds ("kind" in data):
///   "tone"        an oscillator swept from `pitch` to `pitch_end` (Hz, exponentially) with vibrato;
///   "noise_burst" white noise through a filter swept from `cutoff` to `cutoff_end`;
///   "chirp"       a run of short notes (`notes` in Hz), one every `note_seconds` + `gap`, each ringing
///                 for `ring` seconds and sliding by `slide` semitones;
///   "mix"         `layers`, each a description of any kind with its own `volume` and `delay`.
/// Every segment has an `attack` ramp and an exponential `decay` (time constant; 0 holds the level).
/// Tones and chirps may also pass through the filter. The finished clip is scaled so that its peak
/// is `volume`; `loop` crossfades the tail into the head so the clip repeats without a seam.
/// Member names in data are the snake_case spellings above; unknown members are errors.
struct ClipDescription {
    static constexpr double MaxSeconds = 10;
    static constexpr int MaxLayerDepth = 3;
    static constexpr size_t MaxLayers = 8;
    static constexpr size_t MaxNotes = 32;

    std::string Name;  // top level only
    ClipKind Kind = ClipKind::Tone;
    bool Loop = false;  // top level only
    double Delay = 0;   // layers only: seconds after the start of the mix
    float Volume = 0.8f;

    double Seconds = 0;  // tone, noise_burst
    float Attack = 0.005f;
    float Decay = 0;

    ClipWave Wave = ClipWave::Sine;
    float Pitch = 440;
    float PitchEnd = 440;
    float VibratoRate = 0;
    float VibratoDepth = 0;  // semitones

    ClipFilter Filter = ClipFilter::None;
    float Cutoff = 2000;
    float CutoffEnd = 2000;
    float Resonance = 0.707f;
    uint32_t Seed = 1;

    std::vector<float> Notes;
    double NoteSeconds = 0;
    double Gap = 0;
    double Ring = 0;
    float Slide = 0;  // semitones over each note

    std::vector<ClipDescription> Layers;

    /// Seconds from the first sample to the last, before any loop crossfade.
    double Duration() const;

    /// Reads one entry of a clip file found at JSON pointer `pointer`. On bad data: nullopt and
    /// `error` = "<pointer of the bad member>: <what was expected>". Never throws.
    static std::optional<ClipDescription> Parse(const nlohmann::json& entry, const std::string& pointer,
                                                std::string& error);
};

}  // namespace Engine
