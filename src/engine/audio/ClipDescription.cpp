// ClipDescription.cpp -- strict reading of clip descriptions: every member checked, typos refused.
#include "engine/audio/ClipDescription.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "engine/scene/JsonFieldReader.h"

namespace Engine {

namespace {

using nlohmann::json;

std::string Child(const std::string& pointer, std::string_view key) { return JsonFieldReader::ChildPointer(pointer, key); }

/// "5", "\"abc\"", "an array": what a message says was found (the reader's rule: no long or odd text).
std::string Shown(const json& value) { return JsonFieldReader::Shown(value); }

// Whole values under 1e9 go through an integer, because a JSON double would print 10 as "10.0";
// fractions such as 0.5 print as they are. The size test also keeps the cast within range.
std::string Number(double value) {
    json shown = value;
    if (std::floor(value) == value && std::fabs(value) < 1e9) shown = static_cast<long long>(value);
    return shown.dump();
}

/// Reads one object's members against the set its kind allows, keeping the first error.
class Reader {
public:
    Reader(const json& object, const std::string& pointer, std::string& error)
        : _object(object), _pointer(pointer), _error(error) {}

    bool Failed() const { return _failed; }

    // Returns false so that a helper can report and leave in one statement.
    bool Fail(const std::string& pointer, const std::string& message) { return FailWith(pointer + ": " + message); }

    /// A message already complete (from a nested layer).
    bool FailWith(const std::string& message) {
        // The first error wins: later calls leave the text alone, so the message names the
        // earliest problem in reading order.
        if (!_failed) _error = message;
        _failed = true;
        return false;
    }

    // Null means the member is absent. A member whose value is JSON null is still found and goes
    // on to fail the type checks.
    const json* Find(std::string_view key) const {
        auto it = _object.find(key);
        return it == _object.end() ? nullptr : &*it;
    }

    /// `unit` ends the message ("Hz", "seconds"); `lowOpen` makes the lower bound exclusive.
    template <class T>
    void Range(std::string_view key, T& out, double low, double high, const char* unit, bool required = false,
               bool lowOpen = false) {
        // After a failure the reads do nothing, which lets ParseEntry list them one after another
        // without testing each result.
        if (_failed) return;
        // Built up front because the missing, wrong type and out of range messages share it.
        // Cutoff gives "a number from 20 to 20000 Hz"; volume, with an open lower bound and no
        // unit, gives "a number above 0 and at most 1".
        const std::string expected = std::string("a number ") + (lowOpen ? "above " : "from ") + Number(low) +
                                     (lowOpen ? " and at most " : " to ") + Number(high) + (*unit ? " " : "") + unit;
        const json* value = Find(key);
        // An absent optional member leaves `out` untouched, so whatever the caller put there
        // beforehand acts as the default.
        if (!value) {
            if (required) Fail(_pointer, "missing \"" + std::string(key) + "\" (" + expected + ")");
            return;
        }
        if (!value->is_number()) {
            Fail(Child(_pointer, key), "expected " + expected + ", got " + Shown(*value));
            return;
        }
        const double number = value->get<double>();
        // The test runs on the double, before the cast may narrow it: 20000.0001 is refused
        // although it would round to 20000 as a float. NaN needs the explicit finite test, since
        // it compares false against both bounds.
        if (!std::isfinite(number) || number > high || (lowOpen ? number <= low : number < low)) {
            Fail(Child(_pointer, key), "expected " + expected + ", got " + Shown(*value));
            return;
        }
        out = static_cast<T>(number);
    }

    void Flag(std::string_view key, bool& out) {
        if (_failed) return;
        const json* value = Find(key);
        if (!value) return;
        if (!value->is_boolean()) {
            Fail(Child(_pointer, key), "expected true or false, got " + Shown(*value));
            return;
        }
        out = value->get<bool>();
    }

    /// One of `choices`, whose index lands in `out`.
    template <class E>
    void Choice(std::string_view key, E& out, std::initializer_list<const char*> choices) {
        if (_failed) return;
        const json* value = Find(key);
        if (!value) return;
        std::string list;
        // The position in `choices` is cast straight to the enum, so the list must follow the
        // enum's declaration order. "bandpass" is third in its list, index 2, which is
        // ClipFilter::BandPass.
        int index = 0;
        int found = -1;
        for (const char* choice : choices) {
            if (value->is_string() && value->get_ref<const std::string&>() == choice) found = index;
            list += (index ? ", " : "") + std::string(choice);
            ++index;
        }
        if (found < 0) {
            Fail(Child(_pointer, key), "expected one of " + list + ", got " + Shown(*value));
            return;
        }
        out = static_cast<E>(found);
    }

    /// Every member must be one of `allowed`.
    void OnlyMembers(const std::vector<std::string_view>& allowed, const std::string& kindName) {
        if (_failed) return;
        for (auto it = _object.begin(); it != _object.end(); ++it) {
            if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
            Fail(Child(_pointer, it.key()), "unknown member for a " + kindName + " clip");
            return;
        }
    }

    const std::string& Pointer() const { return _pointer; }

private:
    // The object, pointer and error text are held by reference and must outlive the reader;
    // ParseEntry keeps all three alive for its whole run.
    const json& _object;
    const std::string& _pointer;
    std::string& _error;
    bool _failed = false;
};

// FNV-1a over the bytes, written out here so that a name gives the same seed on every platform.
// The unsigned cast matters for bytes above 127, which would otherwise depend on whether char is
// signed. A zero hash becomes 1, because a zero xorshift state never leaves zero.
uint32_t HashName(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash ? hash : 1;
}

// Shared by pitches, notes and cutoffs. The lower bound must stay above zero, as the synthesizer's
// sweep divides by its starting frequency. ReadNotes spells both numbers out in its message, so
// change them together.
constexpr double MinHz = 20;
constexpr double MaxHz = 20000;

// An attack of 0 is accepted, but the synthesizer still ramps in over its own minimum edge of 3
// ms.
void ReadEnvelope(Reader& reader, ClipDescription& clip) {
    reader.Range("attack", clip.Attack, 0, ClipDescription::MaxSeconds, "seconds");
    reader.Range("decay", clip.Decay, 0, ClipDescription::MaxSeconds, "seconds (0 holds the level)");
}

void ReadFilter(Reader& reader, ClipDescription& clip) {
    reader.Choice("filter", clip.Filter, {"none", "lowpass", "bandpass", "highpass"});
    reader.Range("cutoff", clip.Cutoff, MinHz, MaxHz, "Hz");
    // Set between the two reads so that a lone "cutoff" holds still. With cutoff 500 and no
    // "cutoff_end", the end is 500 too; without this line the filter would glide to the default
    // 2000.
    clip.CutoffEnd = clip.Cutoff;
    reader.Range("cutoff_end", clip.CutoffEnd, MinHz, MaxHz, "Hz");
    reader.Range("resonance", clip.Resonance, 0.5, 20, "");
}

// Vibrato is heard when rate and depth are both above zero; giving one alone is valid and changes
// nothing. The largest depth, 12 semitones, swings the pitch between half and double.
void ReadVoice(Reader& reader, ClipDescription& clip) {
    reader.Choice("wave", clip.Wave, {"sine", "square", "triangle", "saw"});
    reader.Range("vibrato_rate", clip.VibratoRate, 0, 50, "Hz");
    reader.Range("vibrato_depth", clip.VibratoDepth, 0, 12, "semitones");
}

bool ReadNotes(Reader& reader, ClipDescription& clip) {
    const json* notes = reader.Find("notes");
    const std::string at = Child(reader.Pointer(), "notes");
    if (!notes) return reader.Fail(reader.Pointer(), "missing \"notes\" (a list of pitches in Hz)");
    if (!notes->is_array() || notes->empty() || notes->size() > ClipDescription::MaxNotes)
        return reader.Fail(at, "expected a list of 1 to " + std::to_string(ClipDescription::MaxNotes) +
                                   " pitches in Hz, got " + Shown(*notes));
    for (size_t i = 0; i < notes->size(); ++i) {
        const json& note = (*notes)[i];
        // The type is tested before the conversion, since get<double>() throws on a string or list
        // and Parse promises not to throw.
        const double hz = note.is_number() ? note.get<double>() : -1;
        if (!note.is_number() || hz < MinHz || hz > MaxHz)
            return reader.Fail(JsonFieldReader::ChildPointer(at, i),
                               "expected a pitch from 20 to 20000 Hz, got " + Shown(note));
        clip.Notes.push_back(static_cast<float>(hz));
    }
    return true;
}

// Declared ahead because ParseEntry and ReadLayers call each other to read nested mixes.
std::optional<ClipDescription> ParseEntry(const json& entry, const std::string& pointer, std::string& error,
                                          int depth, uint32_t seed);

// Must stay in step with what ParseEntry reads for each kind: a member read there but not listed
// here is refused as unknown before its value is looked at. The views refer to string literals, so
// they remain valid after the return.
std::vector<std::string_view> AllowedMembers(ClipKind kind, bool topLevel) {
    std::vector<std::string_view> allowed = {"kind", "volume"};
    if (topLevel) allowed.insert(allowed.end(), {"name", "loop"});
    else allowed.push_back("delay");
    static constexpr std::string_view Envelope[] = {"attack", "decay"};
    static constexpr std::string_view Filter[] = {"filter", "cutoff", "cutoff_end", "resonance"};
    static constexpr std::string_view Voice[] = {"wave", "vibrato_rate", "vibrato_depth"};
    const auto add = [&allowed](const auto& names) { allowed.insert(allowed.end(), std::begin(names), std::end(names)); };
    switch (kind) {
        case ClipKind::Tone:
            allowed.insert(allowed.end(), {"seconds", "pitch", "pitch_end"});
            add(Voice);
            add(Envelope);
            add(Filter);
            break;
        case ClipKind::NoiseBurst:
            allowed.insert(allowed.end(), {"seconds", "seed"});
            add(Envelope);
            add(Filter);
            break;
        case ClipKind::Chirp:
            allowed.insert(allowed.end(), {"notes", "note_seconds", "ring", "gap", "slide"});
            add(Voice);
            add(Envelope);
            add(Filter);
            break;
        case ClipKind::Mix: allowed.push_back("layers"); break;
    }
    return allowed;
}

bool ReadLayers(Reader& reader, ClipDescription& clip, int depth) {
    const json* layers = reader.Find("layers");
    const std::string at = Child(reader.Pointer(), "layers");
    if (!layers) return reader.Fail(reader.Pointer(), "missing \"layers\" (a list of clip descriptions)");
    if (!layers->is_array() || layers->empty() || layers->size() > ClipDescription::MaxLayers)
        return reader.Fail(at, "expected a list of 1 to " + std::to_string(ClipDescription::MaxLayers) +
                                   " clip descriptions, got " + Shown(*layers));
    // The clip itself is depth 0, so mixes may sit at depths 0, 1 and 2. A mix at depth 3 is
    // refused, while a tone, noise burst or chirp there is still accepted. This also bounds the
    // recursion.
    if (depth >= ClipDescription::MaxLayerDepth)
        return reader.Fail(at, "mixes nest deeper than " + std::to_string(ClipDescription::MaxLayerDepth) + " levels");
    for (size_t i = 0; i < layers->size(); ++i) {
        std::string layerError;
        // Each layer's seed comes from its parent's seed and its index, so sibling noise layers
        // differ yet repeat from run to run. A parent seed of 100 gives 3101 and 3102 to the first
        // two layers. Reordering layers therefore changes their noise.
        auto layer = ParseEntry((*layers)[i], JsonFieldReader::ChildPointer(at, i), layerError, depth + 1,
                                clip.Seed * 31u + static_cast<uint32_t>(i) + 1u);
        // The nested message already starts with the pointer of the bad member, so it is passed on
        // whole; Fail would put a second pointer in front.
        if (!layer) return reader.FailWith(layerError);
        clip.Layers.push_back(std::move(*layer));
    }
    return true;
}

std::optional<ClipDescription> ParseEntry(const json& entry, const std::string& pointer, std::string& error,
                                          int depth, uint32_t seed) {
    const bool topLevel = depth == 0;
    if (!entry.is_object()) {
        error = pointer + ": expected a clip description (an object), got " + Shown(entry);
        return std::nullopt;
    }
    std::string message;
    Reader reader(entry, pointer, message);
    ClipDescription clip;

    // A top-level clip ignores the `seed` argument and takes one from its name, so renaming a clip
    // changes its noise unless "seed" is given.
    if (topLevel) {
        const json* name = reader.Find("name");
        if (!name) reader.Fail(pointer, "missing \"name\" (the clip's name)");
        else if (!name->is_string() || name->get_ref<const std::string&>().empty())
            reader.Fail(Child(pointer, "name"), "expected a non-empty clip name, got " + Shown(*name));
        else clip.Name = name->get<std::string>();
        seed = HashName(clip.Name);
    }
    clip.Seed = seed;

    // Indexed by the ClipKind value, so this list and the one given to Choice below must both keep
    // the enum's order.
    static constexpr const char* KindNames[] = {"tone", "noise_burst", "chirp", "mix"};
    if (!reader.Failed()) {
        // Choice passes over an absent member, which would quietly leave the default kind, Tone;
        // hence the separate test.
        if (!reader.Find("kind")) reader.Fail(pointer, "missing \"kind\" (one of tone, noise_burst, chirp, mix)");
        else reader.Choice("kind", clip.Kind, {"tone", "noise_burst", "chirp", "mix"});
    }
    // Before any value: a misspelt member is named as such, not as the member it failed to set.
    if (!reader.Failed()) reader.OnlyMembers(AllowedMembers(clip.Kind, topLevel), KindNames[static_cast<int>(clip.Kind)]);

    reader.Range("volume", clip.Volume, 0, 1, "", false, true);
    if (topLevel) reader.Flag("loop", clip.Loop);
    else reader.Range("delay", clip.Delay, 0, ClipDescription::MaxSeconds, "seconds");

    // Also reached after a failure, when the kind may still be the default. That does no harm, as
    // the reads are then idle and the clip is dropped at the end.
    switch (clip.Kind) {
        case ClipKind::Tone:
            reader.Range("seconds", clip.Seconds, 0, ClipDescription::MaxSeconds, "seconds", true, true);
            reader.Range("pitch", clip.Pitch, MinHz, MaxHz, "Hz", true);
            // Without "pitch_end" the tone stays at its pitch instead of sliding to the default
            // 440.
            clip.PitchEnd = clip.Pitch;
            reader.Range("pitch_end", clip.PitchEnd, MinHz, MaxHz, "Hz");
            ReadVoice(reader, clip);
            ReadEnvelope(reader, clip);
            ReadFilter(reader, clip);
            break;
        case ClipKind::NoiseBurst:
            // Noise is low-passed unless the data says otherwise; this must precede ReadFilter,
            // which keeps the value when "filter" is absent. An explicit "none" gives unfiltered
            // noise.
            clip.Filter = ClipFilter::LowPass;
            reader.Range("seconds", clip.Seconds, 0, ClipDescription::MaxSeconds, "seconds", true, true);
            ReadEnvelope(reader, clip);
            ReadFilter(reader, clip);
            if (!reader.Failed() && reader.Find("seed")) {
                const json& value = *reader.Find("seed");
                // A value like 5.0 is refused, as it is not stored as an integer. Accepted seeds
                // are spread by a multiplication that wraps at 32 bits; the odd multiplier keeps
                // different seeds different, and adding 1 turns seed 0 into 1.
                if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > 0x7FFFFFFF)
                    reader.Fail(Child(pointer, "seed"), "expected a whole number from 0 to 2147483647, got " + Shown(value));
                else clip.Seed = static_cast<uint32_t>(value.get<int64_t>()) * 2654435761u + 1u;
            }
            break;
        case ClipKind::Chirp:
            if (!reader.Failed()) ReadNotes(reader, clip);
            reader.Range("note_seconds", clip.NoteSeconds, 0, 2, "seconds", true, true);
            // By default a note rings until its slot ends. A "ring" longer than note_seconds plus
            // gap makes neighbouring notes overlap, and the synthesizer adds them together.
            clip.Ring = clip.NoteSeconds;
            reader.Range("ring", clip.Ring, 0, 5, "seconds", false, true);
            reader.Range("gap", clip.Gap, 0, 2, "seconds");
            reader.Range("slide", clip.Slide, -24, 24, "semitones");
            ReadVoice(reader, clip);
            ReadEnvelope(reader, clip);
            ReadFilter(reader, clip);
            break;
        case ClipKind::Mix:
            // Layers have passed their own length check by now, but delays can still push the mix
            // over the limit: a 5 second layer delayed by 6 makes 11 seconds and fails below.
            if (!reader.Failed()) ReadLayers(reader, clip, depth);
            break;
    }
    // Checked last, so a bad member inside is named before the sum it feeds.
    if (!reader.Failed() && clip.Duration() > ClipDescription::MaxSeconds)
        reader.Fail(pointer, "the clip lasts " + Number(std::round(clip.Duration() * 100) / 100) +
                                 " seconds, more than " + Number(ClipDescription::MaxSeconds));

    // The caller's `error` is written here, on failure, and a partly filled clip is never
    // returned.
    if (reader.Failed()) {
        error = message;
        return std::nullopt;
    }
    return clip;
}

}  // namespace

// The synthesizer sizes its buffer from this, so it must agree with how segments are placed there.
double ClipDescription::Duration() const {
    switch (Kind) {
        case ClipKind::Tone:
        case ClipKind::NoiseBurst: return Seconds;
        case ClipKind::Chirp:
            // Notes start note_seconds + gap apart and the last one rings out: 4 notes at 0.1 with
            // gap 0.05 and ring 0.3 last 3 x 0.15 + 0.3 = 0.75 seconds. The empty test keeps the
            // unsigned size() - 1 from wrapping.
            return Notes.empty() ? 0 : static_cast<double>(Notes.size() - 1) * (NoteSeconds + Gap) + Ring;
        case ClipKind::Mix: {
            double longest = 0;
            // The layer that ends last decides: one of 1 second delayed by 0.5 outlasts one of 1.2
            // seconds starting at once, giving 1.5.
            for (const ClipDescription& layer : Layers) longest = std::max(longest, layer.Delay + layer.Duration());
            return longest;
        }
    }
    return 0;
}

std::optional<ClipDescription> ClipDescription::Parse(const nlohmann::json& entry, const std::string& pointer,
                                                      std::string& error) {
    return ParseEntry(entry, pointer, error, 0, 1);
}

}  // namespace Engine
