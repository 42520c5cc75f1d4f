// ClipSynthesizer.cpp -- the generators behind every synthesized sound.
#include "engine/audio/ClipSynthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/audio/AudioClip.h"

namespace Engine {

namespace {

constexpr double Rate = AudioClip::SampleRate;
constexpr double TwoPi = 2 * std::numbers::pi;
/// Edges shorter than this click audibly; every segment ramps in and out at least this long.
constexpr double EdgeSeconds = 0.003;
/// How much of the tail a looping clip blends into its head.
constexpr double LoopBlendSeconds = 0.05;

size_t SamplesFor(double seconds) { return static_cast<size_t>(std::llround(std::max(0.0, seconds) * Rate)); }

/// Softens the step of a naive square or saw at each wrap of the phase (band-limited edges).
double PolyBlep(double phase, double step) {
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1;
    }
    if (phase > 1 - step) {
        const double t = (phase - 1) / step;
        return t * t + t + t + 1;
    }
    return 0;
}

double Oscillator(ClipWave wave, double phase, double step) {
    switch (wave) {
        case ClipWave::Sine: return std::sin(TwoPi * phase);
        case ClipWave::Triangle: return 4 * std::fabs(phase - 0.5) - 1;
        case ClipWave::Saw: return 2 * phase - 1 - PolyBlep(phase, step);
        case ClipWave::Square: {
            double value = phase < 0.5 ? 1 : -1;
            value += PolyBlep(phase, step);
            value -= PolyBlep(std::fmod(phase + 0.5, 1.0), step);
            return value;
        }
    }
    return 0;
}

/// Zero-delay-feedback state-variable filter: stable at every cutoff, so sweeps can go anywhere.
class Filter {
public:
    Filter(ClipFilter mode, float resonance) : _mode(mode), _k(1.0 / resonance) {}

    double Process(double input, double cutoffHz) {
        if (_mode == ClipFilter::None) return input;
        if (cutoffHz != _cutoff) {
            // Sweeps move at control rate, so the coefficients change only every few samples.
            _cutoff = cutoffHz;
            const double g = std::tan(std::numbers::pi * std::clamp(cutoffHz, 20.0, 0.45 * Rate) / Rate);
            _a1 = 1 / (1 + g * (g + _k));
            _a2 = g * _a1;
            _a3 = g * _a2;
        }
        const double a1 = _a1, a2 = _a2, a3 = _a3;
        const double v3 = input - _ic2;
        const double v1 = a1 * _ic1 + a2 * v3;
        const double v2 = _ic2 + a2 * _ic1 + a3 * v3;
        _ic1 = 2 * v1 - _ic1;
        _ic2 = 2 * v2 - _ic2;
        switch (_mode) {
            case ClipFilter::LowPass: return v2;
            case ClipFilter::BandPass: return v1;
            case ClipFilter::HighPass: return input - _k * v1 - v2;
            case ClipFilter::None: break;
        }
        return input;
    }

private:
    ClipFilter _mode;
    double _k;
    double _ic1 = 0;
    double _ic2 = 0;
    double _cutoff = -1;
    double _a1 = 0, _a2 = 0, _a3 = 0;
};

/// Pitch and cutoff sweeps are evaluated once per this many samples (0.36 ms): inaudible as steps, and
/// it keeps start-up synthesis of every clip fast.
constexpr size_t ControlInterval = 16;

/// Exponential glide from `from` to `to` as `progress` runs 0..1 (held beyond).
double Sweep(double from, double to, double progress) {
    return from * std::pow(to / from, std::clamp(progress, 0.0, 1.0));
}

double Envelope(const ClipDescription& clip, double t) {
    const double attack = std::max<double>(clip.Attack, EdgeSeconds);
    double level = t < attack ? t / attack : 1;
    if (clip.Decay > 0 && t > attack) level *= std::exp(-(t - attack) / clip.Decay);
    return level;
}

/// The envelope at control rate, straight lines in between (the curve is smooth at that scale).
class EnvelopeTrack {
public:
    explicit EnvelopeTrack(const ClipDescription& clip) : _clip(clip) {}
    double At(size_t sample) {
        const size_t phase = sample % ControlInterval;
        if (phase == 0) {
            _from = Envelope(_clip, sample / Rate);
            _to = Envelope(_clip, (sample + ControlInterval) / Rate);
        }
        return _from + (_to - _from) * (static_cast<double>(phase) / ControlInterval);
    }

private:
    const ClipDescription& _clip;
    double _from = 0;
    double _to = 0;
};

/// Ramps the last samples of a segment to zero.
void FadeOut(std::vector<double>& samples) {
    const size_t edge = std::min(samples.size(), SamplesFor(EdgeSeconds));
    for (size_t i = 0; i < edge; ++i) samples[samples.size() - 1 - i] *= static_cast<double>(i) / edge;
}

class NoiseSource {
public:
    explicit NoiseSource(uint32_t seed) : _state(seed ? seed : 1) {}
    double Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<double>(_state) / 2147483647.5 - 1.0;
    }

private:
    uint32_t _state;
};

/// One pitched voice: `seconds` of nominal sweep time, `count` samples rendered (more when looping).
void RenderVoice(const ClipDescription& clip, double seconds, float pitch, float pitchEnd, size_t count,
                 std::vector<double>& out, size_t offset) {
    Filter filter(clip.Filter, clip.Resonance);
    double phase = 0;
    double step = 0;
    double cutoff = 0;
    EnvelopeTrack envelope(clip);
    std::vector<double> voice(count);
    for (size_t i = 0; i < count; ++i) {
        const double t = i / Rate;
        if (i % ControlInterval == 0) {
            double hz = Sweep(pitch, pitchEnd, t / seconds);
            if (clip.VibratoRate > 0 && clip.VibratoDepth > 0)
                hz *= std::pow(2.0, clip.VibratoDepth / 12.0 * std::sin(TwoPi * clip.VibratoRate * t));
            step = std::min(hz / Rate, 0.5);
            cutoff = Sweep(clip.Cutoff, clip.CutoffEnd, t / seconds);
        }
        double value = Oscillator(clip.Wave, phase, step);
        value = filter.Process(value, cutoff);
        voice[i] = value * envelope.At(i);
        phase += step;
        phase -= std::floor(phase);
    }
    FadeOut(voice);
    for (size_t i = 0; i < count && offset + i < out.size(); ++i) out[offset + i] += voice[i];
}

void Normalize(std::vector<double>& samples, double peak) {
    double highest = 0;
    for (double value : samples) highest = std::max(highest, std::fabs(value));
    if (highest <= 0) return;
    const double scale = peak / highest;
    for (double& value : samples) value *= scale;
}

/// The raw segment of `clip`, `extra` samples longer than its duration (a looping clip renders
/// past its end so the overhang can be blended into the head).
std::vector<double> RenderSegment(const ClipDescription& clip, size_t extra) {
    std::vector<double> out(SamplesFor(clip.Duration()) + extra, 0.0);
    switch (clip.Kind) {
        case ClipKind::Tone: RenderVoice(clip, clip.Seconds, clip.Pitch, clip.PitchEnd, out.size(), out, 0); break;
        case ClipKind::NoiseBurst: {
            NoiseSource noise(clip.Seed);
            Filter filter(clip.Filter, clip.Resonance);
            double cutoff = 0;
            EnvelopeTrack envelope(clip);
            for (size_t i = 0; i < out.size(); ++i) {
                const double t = i / Rate;
                if (i % ControlInterval == 0) cutoff = Sweep(clip.Cutoff, clip.CutoffEnd, t / clip.Seconds);
                const double value = filter.Process(noise.Next(), cutoff);
                out[i] = value * envelope.At(i);
            }
            FadeOut(out);
            break;
        }
        case ClipKind::Chirp: {
            const double slide = std::pow(2.0, clip.Slide / 12.0);
            for (size_t n = 0; n < clip.Notes.size(); ++n) {
                const bool last = n + 1 == clip.Notes.size();
                const size_t start = SamplesFor(static_cast<double>(n) * (clip.NoteSeconds + clip.Gap));
                const size_t count = SamplesFor(clip.Ring) + (last ? extra : 0);
                const float pitch = clip.Notes[n];
                RenderVoice(clip, clip.Ring, pitch, static_cast<float>(pitch * slide), count, out, start);
            }
            break;
        }
        case ClipKind::Mix:
            for (const ClipDescription& layer : clip.Layers) {
                // A layer that runs to the end of the mix runs on into the overhang with it.
                const bool reachesEnd = layer.Delay + layer.Duration() >= clip.Duration() - 1e-9;
                std::vector<double> samples = RenderSegment(layer, reachesEnd ? extra : 0);
                Normalize(samples, layer.Volume);
                const size_t start = SamplesFor(layer.Delay);
                for (size_t i = 0; i < samples.size() && start + i < out.size(); ++i) out[start + i] += samples[i];
            }
            break;
    }
    return out;
}

}  // namespace

std::vector<float> ClipSynthesizer::Render(const ClipDescription& description) {
    const size_t length = SamplesFor(description.Duration());
    const size_t blend = description.Loop ? std::min(SamplesFor(LoopBlendSeconds), length / 4) : 0;
    std::vector<double> raw = RenderSegment(description, blend);
    raw.resize(length + blend, 0.0);
    // The overhang fades out as the head fades in, so sample length-1 runs on into sample 0.
    for (size_t i = 0; i < blend; ++i) {
        const double in = static_cast<double>(i) / blend;
        raw[i] = raw[i] * in + raw[length + i] * (1 - in);
    }
    raw.resize(length);
    Normalize(raw, description.Volume);

    std::vector<float> samples(length);
    for (size_t i = 0; i < length; ++i) {
        const double value = std::isfinite(raw[i]) ? raw[i] : 0.0;
        samples[i] = static_cast<float>(std::clamp(value, -1.0, 1.0));
    }
    return samples;
}

}  // namespace Engine
