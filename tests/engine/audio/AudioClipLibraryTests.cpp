// AudioClipLibraryTests.cpp -- synthesized clips: the game's clip file, each generator, bad data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/ClipDescription.h"
#include "engine/audio/ClipSynthesizer.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/scene/Resources.h"

namespace {

using Engine::AudioClip;
using Engine::AudioClipLibrary;
using Engine::ClipDescription;
using Engine::ClipSynthesizer;
using nlohmann::json;

// Checks the path from a JSON clip description to samples: parsing, rendering, and loading whole
// files into a library. Descriptions are parsed first, rendered or looked up, then reduced to
// peak, RMS and finiteness, which are compared with the authored volume and length. Bad data is
// tested twice, once through the error string the parser fills in and once through the lines the
// library logs. The log is shared state, so the fixture clears it before each test that uses it,
// and the exact lists of errors depend on that.
struct Level {
    float Peak = 0;
    double Rms = 0;
    bool Finite = true;
};

// Collects all three figures in one pass. Rms holds the running sum of squares until the loop ends
// and becomes the root mean square only after it. For the samples 0.5 and -0.5 the sum is 0.5, the
// mean 0.25 and the result 0.5, with a peak of 0.5 as well.
Level Measure(std::span<const float> samples) {
    Level level;
    for (float sample : samples) {
        // One NaN or infinity keeps this false for the rest of the pass. The peak cannot stand in
        // for it: std::max keeps its first argument when the second is NaN, so a NaN sample would
        // leave Peak unchanged.
        level.Finite = level.Finite && std::isfinite(sample);
        level.Peak = std::max(level.Peak, std::fabs(sample));
        level.Rms += static_cast<double>(sample) * sample;
    }
    // An empty span would otherwise divide zero by zero and give NaN.
    level.Rms = samples.empty() ? 0 : std::sqrt(level.Rms / samples.size());
    return level;
}

// Rounds to the nearest sample instead of cutting off, because a length such as 2 * 0.12 + 0.3 is
// not exact in binary and could fall just under a whole count.
size_t SamplesFor(double seconds) { return static_cast<size_t>(std::llround(seconds * AudioClip::SampleRate)); }

// Uses EXPECT, since the ASSERT macros return without a value and cannot be used in a function
// that returns one. After a failed parse the caller goes on with a default description and the
// test is already marked as failed. The path is "/clips/0" whatever the entry's real position,
// which is why the message also prints the entry itself.
ClipDescription MustParse(const json& entry) {
    std::string error;
    auto description = ClipDescription::Parse(entry, "/clips/0", error);
    EXPECT_TRUE(description) << error << " in " << entry.dump();
    return description.value_or(ClipDescription{});
}

// Asks for as many lines as the ring can hold and keeps those that begin with "[error]"; rfind
// with position 0 can match only at the start of the line. Warnings are dropped and the order of
// the rest is kept, so tests can compare the result with a full list.
std::vector<std::string> Errors() {
    std::vector<std::string> errors;
    for (const std::string& line : Engine::Log::RecentDiagnostics(Engine::Log::RingCapacity))
        if (line.rfind("[error]", 0) == 0) errors.push_back(line);
    return errors;
}

class ClipLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        // Without this, errors logged by an earlier test in the same process would show up in the
        // lists compared here.
        Engine::Log::Clear();
    }
};

TEST_F(ClipLibraryTest, TheGamesClipFileGivesEverySoundAudibleBoundedAndOfItsDescribedLength) {
    Engine::Resources resources(GRAPNEL_SOURCE_DATA_DIR);
    AudioClipLibrary library;
    const size_t loaded = library.Load(resources);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();

    std::string error;
    // Reads the same file as plain JSON, to have something independent to hold the library
    // against: equal counts mean that no entry was skipped.
    const json* file = resources.LoadJson(resources.DataRoot() / AudioClipLibrary::DefaultFile, error);
    ASSERT_TRUE(file) << error;
    ASSERT_EQ(loaded, file->at("clips").size());
    for (const json& entry : file->at("clips")) {
        const ClipDescription description = MustParse(entry);
        auto clip = library.Find(description.Name);
        // Has to be an ASSERT, because the clip is dereferenced on the next line.
        ASSERT_TRUE(clip) << description.Name;
        const Level level = Measure(clip->Samples());
        EXPECT_EQ(clip->SampleCount(), SamplesFor(description.Duration())) << description.Name;
        EXPECT_TRUE(level.Finite) << description.Name;
        EXPECT_NEAR(level.Peak, description.Volume, 1e-5) << description.Name << ": the peak is the authored volume";
        // The peak alone would not prove this: a clip with one loud sample and silence around it
        // reaches its volume but has an RMS near zero.
        EXPECT_GT(level.Rms, 0.03) << description.Name << " is too quiet to hear";
    }

    // What the game asks for by name (the audio manager's items, views and props).
    for (const char* name : {"gunshot", "bullet", "explosion", "hook_throw", "hook_hit", "rope_pull", "hook_hanging",
                             "enemy_death_1", "enemy_death_2", "enemy_death_3", "rocket_launch", "drone_idle",
                             "drone_explosion", "glass_break", "box_break", "coin", "key_collect", "button_click",
                             "level_win", "level_fail"})
        EXPECT_TRUE(library.Find(name)) << name;
}

TEST_F(ClipLibraryTest, EachGeneratorRendersItsDurationAtItsVolumeAndRepeatsExactly) {
    // Seconds is worked out by hand and not taken from the description's Duration(), so a mistake
    // in that calculation cannot cancel itself out.
    struct Case {
        const char* Description;
        double Seconds;
    };
    const Case cases[] = {
        {R"({"name":"t","kind":"tone","seconds":0.25,"pitch":440,"pitch_end":880,"wave":"saw","decay":0.1,"volume":0.5})",
         0.25},
        {R"({"name":"v","kind":"tone","seconds":0.3,"pitch":200,"wave":"square","vibrato_rate":6,"vibrato_depth":1,
             "filter":"lowpass","cutoff":900})",
         0.3},
        {R"({"name":"n","kind":"noise_burst","seconds":0.5,"filter":"bandpass","cutoff":300,"cutoff_end":3000,
             "resonance":4,"attack":0.1,"decay":0.2,"volume":0.7})",
         0.5},
        {R"({"name":"h","kind":"noise_burst","seconds":0.1,"filter":"highpass","cutoff":5000})", 0.1},
        // Notes every 0.1 + 0.02 s; the last one rings for 0.3 s.
        {R"({"name":"c","kind":"chirp","notes":[500,600,700],"note_seconds":0.1,"gap":0.02,"ring":0.3,
             "wave":"triangle","slide":2,"volume":0.6})",
         2 * 0.12 + 0.3},
        // The longest layer decides: 0.2 s of delay plus 0.3 s of noise.
        {R"({"name":"m","kind":"mix","volume":0.9,"layers":[
             {"kind":"tone","seconds":0.4,"pitch":300},
             {"kind":"noise_burst","seconds":0.3,"delay":0.2,"volume":0.5},
             {"kind":"mix","layers":[{"kind":"chirp","notes":[900],"note_seconds":0.05}]}]})",
         0.5},
        {R"({"name":"l","kind":"tone","seconds":0.5,"pitch":123,"loop":true,"attack":0,"volume":0.4})", 0.5},
    };
    // Cases that leave out the volume are held to the value the parser filled in, so the default
    // is covered too.
    for (const Case& c : cases) {
        const ClipDescription description = MustParse(json::parse(c.Description));
        const std::vector<float> samples = ClipSynthesizer::Render(description);
        const Level level = Measure(samples);
        EXPECT_EQ(samples.size(), SamplesFor(c.Seconds)) << c.Description;
        EXPECT_NEAR(level.Peak, description.Volume, 1e-5) << c.Description;
        EXPECT_GT(level.Rms, 0.02) << c.Description;
        // Compares each float exactly, so state carried from one render to the next would show
        // here.
        EXPECT_EQ(ClipSynthesizer::Render(description), samples) << c.Description << ": not deterministic";
    }
}

TEST_F(ClipLibraryTest, OneShotsStartAndEndAtRestAndLoopsJoinWithoutAStep) {
    // A square wave with no attack is the hard case: it would begin at full level, so the renderer
    // itself has to bring both ends to rest.
    const std::vector<float> oneShot = ClipSynthesizer::Render(
        MustParse({{"name", "o"}, {"kind", "tone"}, {"seconds", 0.2}, {"pitch", 300}, {"wave", "square"}, {"attack", 0}}));
    EXPECT_EQ(oneShot.front(), 0.0f);
    EXPECT_NEAR(oneShot.back(), 0.0f, 1e-3f);

    for (const char* kind : {"tone", "noise_burst"}) {
        json entry = {{"name", "loop"}, {"kind", kind}, {"seconds", 0.4}, {"pitch", 220}, {"wave", "saw"},
                      {"attack", 0}, {"loop", true}};
        // Replaces the whole entry, because a noise_burst rejects "pitch" as an unknown member.
        if (std::string(kind) == "noise_burst") entry = {{"name", "loop"}, {"kind", kind}, {"seconds", 0.4},
                                                         {"cutoff", 800}, {"attack", 0}, {"loop", true}};
        const std::vector<float> loop = ClipSynthesizer::Render(MustParse(entry));
        float largestStep = 0;
        // Finds the largest jump between neighbouring samples inside the loop, as the measure for
        // the seam. If that is 0.05, ending on -0.02 and starting on 0.02 is a step of 0.04 and
        // passes.
        for (size_t i = 1; i < loop.size(); ++i) largestStep = std::max(largestStep, std::fabs(loop[i] - loop[i - 1]));
        EXPECT_LE(std::fabs(loop.front() - loop.back()), largestStep) << kind << ": the seam jumps";
        // Fading both ends to zero would also make a seam without a step, but would leave a gap in
        // each round, so this rules it out.
        EXPECT_GT(std::fabs(loop.front()), 0.0f) << kind << ": a loop must not fade to silence at its seam";
    }
}

TEST_F(ClipLibraryTest, NoiseDependsOnTheClipAndLeavesTheGamesRandomStreamAlone) {
    // The three clips share these members. The first two differ only in name, and the third has
    // the first one's name plus a seed, so each comparison below changes one thing.
    const json noise = {{"kind", "noise_burst"}, {"seconds", 0.1}};
    json a = noise, b = noise, seeded = noise;
    a["name"] = "a";
    b["name"] = "b";
    seeded["name"] = "a";
    seeded["seed"] = 42;
    EXPECT_NE(ClipSynthesizer::Render(MustParse(a)), ClipSynthesizer::Render(MustParse(b)));
    EXPECT_NE(ClipSynthesizer::Render(MustParse(a)), ClipSynthesizer::Render(MustParse(seeded)));

    // Notes the first draw after seeding with 7, then seeds again and loads the game's clips. A
    // single draw made during loading would move the stream on, and the next value would no longer
    // match.
    Engine::Random::InitState(7);
    const uint64_t expected = Engine::Random::NextBits();
    Engine::Random::InitState(7);
    Engine::Resources resources(GRAPNEL_SOURCE_DATA_DIR);
    AudioClipLibrary library;
    library.Load(resources);
    EXPECT_EQ(Engine::Random::NextBits(), expected) << "loading sounds must not draw from the game's generator";
}

TEST(ClipDescriptionErrors, NameTheMemberAndWhatWasExpected) {
    // Message is compared as a whole, so the path, the expected range and the value received are
    // all fixed by the table, and rewording an error means changing it here.
    struct Case {
        const char* Entry;
        const char* Message;
    };
    // Some rows also fix which problem is reported first. The entry with "picth" and no "pitch"
    // must name the unknown member, not the missing one, and the empty name is reported although
    // "seconds" is missing too. Other rows show that place matters: a layer may have a "delay" but
    // no "name", while a top-level clip needs a name and may not have a delay. In the nesting row
    // the fourth mix is refused at its "layers". In the last row 8 s is allowed, but 4 s of delay
    // makes 12.
    const Case cases[] = {
        {R"(["tone"])", "/clips/0: expected a clip description (an object), got an array"},
        {R"({"kind":"tone","seconds":1,"pitch":440})", "/clips/0: missing \"name\" (the clip's name)"},
        {R"({"name":"","kind":"tone"})", "/clips/0/name: expected a non-empty clip name, got \"\""},
        {R"({"name":"a"})", "/clips/0: missing \"kind\" (one of tone, noise_burst, chirp, mix)"},
        {R"({"name":"a","kind":"beep"})",
         "/clips/0/kind: expected one of tone, noise_burst, chirp, mix, got \"beep\""},
        {R"({"name":"a","kind":"tone","pitch":440})",
         "/clips/0: missing \"seconds\" (a number above 0 and at most 10 seconds)"},
        {R"({"name":"a","kind":"tone","seconds":-1,"pitch":440})",
         "/clips/0/seconds: expected a number above 0 and at most 10 seconds, got -1"},
        {R"({"name":"a","kind":"tone","seconds":0,"pitch":440})",
         "/clips/0/seconds: expected a number above 0 and at most 10 seconds, got 0"},
        {R"({"name":"a","kind":"tone","seconds":"long","pitch":440})",
         "/clips/0/seconds: expected a number above 0 and at most 10 seconds, got \"long\""},
        {R"({"name":"a","kind":"tone","seconds":0.5})", "/clips/0: missing \"pitch\" (a number from 20 to 20000 Hz)"},
        {R"({"name":"a","kind":"tone","seconds":0.5,"pitch":5})",
         "/clips/0/pitch: expected a number from 20 to 20000 Hz, got 5"},
        {R"({"name":"a","kind":"tone","seconds":0.5,"pitch":440,"volume":1.5})",
         "/clips/0/volume: expected a number above 0 and at most 1, got 1.5"},
        {R"({"name":"a","kind":"tone","seconds":0.5,"pitch":440,"wave":"pulse"})",
         "/clips/0/wave: expected one of sine, square, triangle, saw, got \"pulse\""},
        {R"({"name":"a","kind":"tone","seconds":0.5,"pitch":440,"picth_end":220})",
         "/clips/0/picth_end: unknown member for a tone clip"},
        {R"({"name":"a","kind":"tone","seconds":0.5,"picth":440})", "/clips/0/picth: unknown member for a tone clip"},
        {R"({"name":"a","kind":"tone","seconds":0.5,"pitch":440,"loop":"yes"})",
         "/clips/0/loop: expected true or false, got \"yes\""},
        {R"({"name":"a","kind":"tone","seconds":0.5,"pitch":440,"delay":0.1})",
         "/clips/0/delay: unknown member for a tone clip"},
        {R"({"name":"a","kind":"noise_burst","seconds":0.5,"pitch":440})",
         "/clips/0/pitch: unknown member for a noise_burst clip"},
        {R"({"name":"a","kind":"noise_burst","seconds":0.5,"filter":"comb"})",
         "/clips/0/filter: expected one of none, lowpass, bandpass, highpass, got \"comb\""},
        {R"({"name":"a","kind":"noise_burst","seconds":0.5,"resonance":0})",
         "/clips/0/resonance: expected a number from 0.5 to 20, got 0"},
        {R"({"name":"a","kind":"noise_burst","seconds":0.5,"seed":-3})",
         "/clips/0/seed: expected a whole number from 0 to 2147483647, got -3"},
        {R"({"name":"a","kind":"noise_burst","seconds":0.5,"decay":-0.1})",
         "/clips/0/decay: expected a number from 0 to 10 seconds (0 holds the level), got -0.1"},
        {R"({"name":"a","kind":"chirp","note_seconds":0.1})", "/clips/0: missing \"notes\" (a list of pitches in Hz)"},
        {R"({"name":"a","kind":"chirp","notes":[],"note_seconds":0.1})",
         "/clips/0/notes: expected a list of 1 to 32 pitches in Hz, got an array"},
        {R"({"name":"a","kind":"chirp","notes":[440,"C"],"note_seconds":0.1})",
         "/clips/0/notes/1: expected a pitch from 20 to 20000 Hz, got \"C\""},
        {R"({"name":"a","kind":"chirp","notes":[440]})",
         "/clips/0: missing \"note_seconds\" (a number above 0 and at most 2 seconds)"},
        {R"({"name":"a","kind":"mix"})", "/clips/0: missing \"layers\" (a list of clip descriptions)"},
        {R"({"name":"a","kind":"mix","layers":{}})",
         "/clips/0/layers: expected a list of 1 to 8 clip descriptions, got an object"},
        {R"({"name":"a","kind":"mix","layers":[{"kind":"tone","seconds":0.1,"pitch":1}]})",
         "/clips/0/layers/0/pitch: expected a number from 20 to 20000 Hz, got 1"},
        {R"({"name":"a","kind":"mix","layers":[{"name":"inner","kind":"tone","seconds":0.1,"pitch":100}]})",
         "/clips/0/layers/0/name: unknown member for a tone clip"},
        {R"({"name":"a","kind":"mix","layers":[{"kind":"mix","layers":[{"kind":"mix","layers":[
              {"kind":"mix","layers":[{"kind":"tone","seconds":0.1,"pitch":100}]}]}]}]})",
         "/clips/0/layers/0/layers/0/layers/0/layers: mixes nest deeper than 3 levels"},
        {R"({"name":"a","kind":"mix","layers":[{"kind":"tone","seconds":8,"pitch":100,"delay":4}]})",
         "/clips/0: the clip lasts 12 seconds, more than 10"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The json::parse call throws on malformed text, so each entry in the table must be valid
        // JSON even when it is a bad description.
        const auto description = ClipDescription::Parse(json::parse(c.Entry), "/clips/0", error);
        EXPECT_FALSE(description) << c.Entry;
        EXPECT_EQ(error, c.Message) << c.Entry;
    }
}

TEST_F(ClipLibraryTest, ABadClipIsLoggedWithItsFileAndSkippedAndTheRestLoad) {
    // Entries 0 and 4 are good. Entry 1 has a bad pitch, entry 2 is valid but reuses a name, and
    // entry 3 is not an object at all, which leaves two clips to load.
    const json file = json::parse(R"({"clips":[
        {"name":"good","kind":"tone","seconds":0.1,"pitch":440},
        {"name":"broken","kind":"tone","seconds":0.1,"pitch":"high"},
        {"name":"good","kind":"noise_burst","seconds":0.2},
        7,
        {"name":"also_good","kind":"noise_burst","seconds":0.2}]})");
    AudioClipLibrary library;
    EXPECT_EQ(library.LoadJson(file, "audio/clips.json"), 2u);
    // The names come back sorted and not in file order: "also_good" is last in the file.
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"also_good", "good"}));
    // The two clips called "good" last 0.1 s and 0.2 s, so the sample count tells which one was
    // kept.
    EXPECT_EQ(library.Find("good")->SampleCount(), SamplesFor(0.1)) << "the first of two same-named clips stays";
    // One line per skipped entry, in file order. The clip's name is quoted when its description
    // fails to parse, but entry 3 has none to quote.
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "[error] audio/clips.json: /clips/1/pitch: expected a number from 20 to 20000 Hz, got "
                            "\"high\"; clip \"broken\" skipped",
                            "[error] audio/clips.json: /clips/2/name: the name \"good\" is already taken; the later "
                            "clip skipped",
                            "[error] audio/clips.json: /clips/3: expected a clip description (an object), got 7; clip "
                            "skipped",
                        }));
}

TEST_F(ClipLibraryTest, AFileThatCannotBeReadLoadsNothingAndSaysWhy) {
    AudioClipLibrary library;
    // An object without "clips" and a top-level array get the same message, as neither offers a
    // list to read.
    EXPECT_EQ(library.LoadJson(json::parse(R"({"sounds":[]})"), "audio/clips.json"), 0u);
    EXPECT_EQ(library.LoadJson(json::parse(R"([1, 2])"), "audio/clips.json"), 0u);
    // The folder must not exist on the machine running the test, since the missing file is what is
    // being tested.
    Engine::Resources empty(std::filesystem::temp_directory_path() / "grapnel-no-such-data-folder");
    EXPECT_EQ(library.Load(empty), 0u);
    // The same library took all three attempts, so this also shows that none of them left a clip
    // behind.
    EXPECT_EQ(library.Count(), 0u);
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "[error] audio/clips.json: /clips: expected a list of clip descriptions; no sounds loaded",
                            "[error] audio/clips.json: /clips: expected a list of clip descriptions; no sounds loaded",
                            "[error] audio/clips.json: file not found; no sounds loaded",
                        }));
}

}  // namespace
