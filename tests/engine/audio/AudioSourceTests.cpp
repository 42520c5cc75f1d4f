// AudioSourceTests.cpp -- playing on the null device: timing, loops, pause, time scale, mixing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"

namespace {

using Engine::AudioClip;
using Engine::AudioSource;
using Engine::AudioSystem;

/// Frames of 0.05 s never land on the clip's end (0.12 s), so each check sits clearly on one side.
constexpr float Step = 0.05f;
// The samples in one Step, at 44100 per second: 0.05 * 44100 = 2205. It has to change together
// with Step.
constexpr int SamplesPerStep = 2205;

// Each sample has the same level, so the peak of a mix can be worked out by hand. A clip of 0.12 s
// comes to 5292 samples, rounded rather than cut off. The result is shared and const, which lets a
// test compare pointers to see that a source holds this very clip.
std::shared_ptr<const AudioClip> ConstantClip(const std::string& name, double seconds, float level) {
    return std::make_shared<const AudioClip>(
        name, std::vector<float>(static_cast<size_t>(std::llround(seconds * AudioClip::SampleRate)), level));
}

// Gives each test its own world with two clips in the audio system's library. Only the mixing test
// attaches a device; the others show that sources keep time without one.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEcho(false);
        Engine::Log::Clear();
        // Sources made by MakeSource get their clip by pointer. Being in the library matters for
        // the source built from data, which finds its clip by name.
        audio.Clips().Add(beep);
        audio.Clips().Add(hum);
    }

    // The node's name appears in the warnings a source logs, so tests that check those lines
    // depend on it.
    AudioSource* MakeSource(const std::string& name = "Speaker") {
        Engine::Node* node = world.ActiveScene().CreateNode(name);
        auto* source = node->AddComponent<AudioSource>();
        source->SetClip(beep);
        return source;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Frame(Step);
    }

    std::shared_ptr<const AudioClip> beep = ConstantClip("beep", 0.12, 0.5f);
    std::shared_ptr<const AudioClip> hum = ConstantClip("hum", 0.12, 0.25f);
    Engine::World world;
    // Refers into world, so it must stay declared after it: members are initialised in the order
    // of declaration.
    AudioSystem& audio = world.GetSystem<AudioSystem>();
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthThenStopsAndRewinds) {
    AudioSource* source = MakeSource();
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // Two frames reach 0.10 s of the 0.12 s clip; the third below would reach 0.15 s and so ends
    // it.
    Frames(2);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.10f, 1e-4f);
    Frames(1);
    EXPECT_FALSE(source->IsPlaying()) << "0.15 s is past the 0.12 s clip";
    EXPECT_FALSE(source->IsPaused());
    EXPECT_EQ(source->Time(), 0.0f);
    EXPECT_EQ(audio.PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, ALoopKeepsPlayingAndWrapsItsTime) {
    AudioSource* source = MakeSource();
    source->SetLoop(true);
    source->Play();
    Frames(5);
    EXPECT_TRUE(source->IsPlaying());
    // Five frames make 0.25 s, which is two full rounds of 0.12 s and 0.01 s into the third.
    EXPECT_NEAR(source->Time(), 0.25f - 2 * 0.12f, 1e-4f);
    // Another 10 s, or more than 80 rounds, to show that a loop does not run out.
    Frames(200);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayCarriesOnWhilePlayOnAPlayingSourceRestarts) {
    AudioSource* source = MakeSource();
    source->Play();
    Frames(1);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    // These 0.2 s are longer than the clip, so a position that kept moving during the pause would
    // have ended it.
    Frames(4);
    EXPECT_NEAR(source->Time(), 0.05f, 1e-4f);
    source->Play();
    Frames(1);
    EXPECT_NEAR(source->Time(), 0.10f, 1e-4f);
    // The same call resumed the paused source above, but on a source that is already playing it
    // starts again from 0.
    source->Play();
    EXPECT_EQ(source->Time(), 0.0f);
    // Had the clip carried on from 0.10 s, these two frames would have taken it past its end.
    Frames(2);
    EXPECT_TRUE(source->IsPlaying()) << "restarted at 0, so 0.10 s in it still plays";

    source->SetTime(0.11f);
    source->Rewind();
    EXPECT_EQ(source->Time(), 0.0f);
    source->SetTime(5.0f);
    EXPECT_LT(source->Time(), 0.12f) << "a position is kept inside the clip";
}

TEST_F(AudioSourceTest, PitchChangesHowLongAClipLasts) {
    AudioSource* fast = MakeSource("Fast");
    AudioSource* slow = MakeSource("Slow");
    fast->SetPitch(2);
    slow->SetPitch(0.5f);
    fast->Play();
    slow->Play();
    // Each 0.05 s frame moves the fast source 0.10 s through its clip and the slow one 0.025 s.
    // The fast one is therefore past 0.12 s after two frames, while the slow one stands at 0.10 s
    // after four and 0.125 s after five.
    Frames(1);
    EXPECT_TRUE(fast->IsPlaying());
    Frames(1);
    EXPECT_FALSE(fast->IsPlaying()) << "0.12 s at pitch 2 lasts 0.06 s";
    Frames(2);
    EXPECT_TRUE(slow->IsPlaying()) << "0.12 s at pitch 0.5 lasts 0.24 s";
    Frames(1);
    EXPECT_FALSE(slow->IsPlaying());
    // At pitch 0 the position would never move and the clip would never end, so the value is
    // raised to the minimum.
    fast->SetPitch(0);
    EXPECT_EQ(fast->Pitch(), AudioSource::MinPitch);
}

// Sound runs on real time: slow motion does not stretch it, and a time scale of 0 (the game
// paused) holds it where it is until time runs again, unless the source ignores the pause.
TEST_F(AudioSourceTest, TimeScaleZeroHoldsSoundsAndSlowMotionDoesNotStretchThem) {
    AudioSource* effect = MakeSource("Effect");
    AudioSource* click = MakeSource("Click");
    click->SetIgnorePause(true);
    world.GetTime().SetTimeScale(0);
    effect->Play();
    click->Play();
    // Half a second of real time, far more than the click needs to finish, while the effect must
    // not move at all.
    Frames(10);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(effect->Time(), 0.0f);
    EXPECT_FALSE(click->IsPlaying()) << "an interface sound plays through the pause";

    // At half speed two frames are only 0.05 s of scaled time, so the 0.10 s expected below can
    // come only from unscaled time.
    world.GetTime().SetTimeScale(0.5f);
    Frames(2);
    EXPECT_NEAR(effect->Time(), 0.10f, 1e-4f) << "advanced by unscaled time";
    Frames(1);
    EXPECT_FALSE(effect->IsPlaying());
}

TEST_F(AudioSourceTest, DisabledInactiveOrDestroyedSourcesStopAndRefuseToPlay) {
    AudioSource* source = MakeSource();
    // A loop does not end by itself, so when it stops below, switching off the node must be the
    // cause.
    source->SetLoop(true);
    source->Play();
    source->GetNode().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    // Refused with a warning, the first of the three read back below. The disabled source adds the
    // second and the source without a clip the third.
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio.PlayingCount(), 0u);

    source->GetNode().SetActive(true);
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    source->SetEnabled(true);

    AudioSource* empty = MakeSource("Empty");
    empty->SetClip(nullptr);
    empty->Play();
    EXPECT_FALSE(empty->IsPlaying());
    const auto warnings = Engine::Log::RecentDiagnostics(3);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0], "[warning] AudioSource on 'Speaker': Play on an inactive or disabled source is ignored");
    EXPECT_EQ(warnings[2], "[warning] AudioSource on 'Empty': Play without a clip is ignored");

    source->Play();
    ASSERT_EQ(audio.PlayingCount(), 1u);
    // The count is read only after a frame has run. The source pointer must not be used from here
    // on.
    world.Destroy(&source->GetNode());
    Frames(1);
    EXPECT_EQ(audio.PlayingCount(), 0u) << "a destroyed source leaves the mixer";
    // One more frame, to show that the system runs on without the source it has dropped.
    Frames(1);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheSource) {
    AudioSource* source = MakeSource();
    source->Play();
    Frames(1);
    // Only 0.05 s of the clip has played, so the stop comes from the change of clip and not from
    // reaching the end.
    source->SetClip(hum);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
}

TEST_F(AudioSourceTest, TheSystemNamesTheSoundsStartedThisFrameAndThosePlaying) {
    AudioSource* first = MakeSource("First");
    AudioSource* second = MakeSource("Second");
    second->SetClip(hum);
    second->SetLoop(true);
    first->Play();
    second->Play();
    // A restart is noted as another start but does not add a second playing sound: "beep" appears
    // twice in the first list and once in the second.
    first->Play();
    EXPECT_EQ(audio.StartedSoundNames(), (std::vector<std::string>{"beep", "hum", "beep"}));
    EXPECT_EQ(audio.PlayingSoundNames(), (std::vector<std::string>{"beep", "hum"}));
    Frames(1);
    EXPECT_TRUE(audio.StartedSoundNames().empty()) << "the starts belong to the frame they happened in";
    // Three frames in all bring the beep to 0.15 s, past its end; the hum has the same length but
    // loops.
    Frames(2);
    EXPECT_EQ(audio.PlayingSoundNames(), (std::vector<std::string>{"hum"}));
}

TEST_F(AudioSourceTest, TheMixReachesTheDeviceForTheRealTimeOfEachFrame) {
    Engine::NullAudioDevice device;
    std::string error;
    ASSERT_TRUE(device.Open(AudioClip::SampleRate, error)) << error;
    audio.SetDevice(&device);

    Frames(2);
    // Silence is submitted too: two frames give 4410 samples although no source is playing.
    EXPECT_EQ(device.SubmittedSamples(), 2 * SamplesPerStep);
    EXPECT_EQ(device.AudibleSamples(), 0) << "silence while nothing plays";

    AudioSource* source = MakeSource();
    source->SetVolume(0.5f);
    source->Play();
    Frames(1);
    EXPECT_FLOAT_EQ(device.LastBlockPeak(), 0.25f) << "clip level 0.5 at volume 0.5";
    source->SetMute(true);
    Frames(1);
    EXPECT_EQ(device.LastBlockPeak(), 0.0f);
    EXPECT_TRUE(source->IsPlaying()) << "muted, but still keeping time";
    source->SetMute(false);
    // The source enters this frame at 0.10 s, so only the first 0.02 s of the block carry sound
    // and the rest is silent.
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_GT(device.LastBlockPeak(), 0.0f) << "the clip's last 0.02 s";
    Frames(1);
    EXPECT_EQ(device.LastBlockPeak(), 0.0f);

    // Loud sources add up and are clamped rather than wrapped.
    for (int i = 0; i < 3; ++i) {
        AudioSource* loud = MakeSource("Loud");
        loud->Play();
    }
    // Three clips at level 0.5 add up to 1.5, which has to come out as exactly 1.0.
    Frames(1);
    EXPECT_EQ(device.LastBlockPeak(), 1.0f);

    // Frames of 1/60 s do not divide into whole samples; the carried fraction keeps the count exact.
    device.ResetCounters();
    for (int i = 0; i < 600; ++i) world.Frame(1.0f / 60.0f);
    // 600 frames make 10 s, or 441000 samples. The tolerance of one sample leaves no room for a
    // rounding error that grows with each frame.
    EXPECT_NEAR(static_cast<double>(device.SubmittedSamples()), 10.0 * AudioClip::SampleRate, 1.0);

    // Must happen before the test ends: the device is local to it, while the world belongs to the
    // fixture and lives longer.
    audio.SetDevice(nullptr);
    device.ResetCounters();
    Frames(1);
    EXPECT_EQ(device.SubmittedSamples(), 0);
}

TEST_F(AudioSourceTest, ASourceAuthoredInDataPlaysItsNamedClipOnAwake) {
    Engine::ComponentRegistry registry;
    registry.Register<AudioSource>("AudioSource");
    Engine::Resources resources(GRAPNEL_SOURCE_DATA_DIR);
    Engine::SceneLoader loader(registry, resources);
    std::string error;
    auto node = loader.BuildNodeFromJson(nlohmann::json::parse(R"({"name": "Ambience", "components": [
        {"type": "AudioSource", "_clip": "hum", "_volume": 0.4, "_loop": true, "_playOnAwake": true, "_pitch": 1.5},
        {"type": "AudioSource", "_clip": "nothing_by_this_name", "_playOnAwake": true}]})"),
                                         "inline", error);
    // The second component names a clip that does not exist, yet the node must still be built; a
    // bad clip name costs only that source its sound.
    ASSERT_TRUE(node) << error;
    // The scene takes over the node, so it is reached through the returned pointer from here on.
    // No frame is run before the checks, so play on awake must have started the clip by then.
    Engine::Node* live = world.ActiveScene().AdoptRoot(std::move(node));
    auto* ambience = static_cast<AudioSource*>(live->ComponentAt(0));
    EXPECT_TRUE(ambience->IsPlaying());
    // Compares pointers: the source holds the fixture's own clip, found by name in the library,
    // and not a copy.
    EXPECT_EQ(ambience->Clip(), hum);
    EXPECT_FLOAT_EQ(ambience->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(ambience->Pitch(), 1.5f);
    EXPECT_TRUE(ambience->Loop());
    EXPECT_FALSE(static_cast<AudioSource*>(live->ComponentAt(1))->IsPlaying());
    const auto diagnostics = Engine::Log::RecentDiagnostics(2);
    ASSERT_EQ(diagnostics.size(), 2u);
    EXPECT_EQ(diagnostics[0],
              "[error] AudioSource on 'Ambience': _clip: no clip named \"nothing_by_this_name\" in the clip library");
}

}  // namespace
