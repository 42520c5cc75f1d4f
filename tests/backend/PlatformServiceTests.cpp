// PlatformServiceTests.cpp -- sound through SDL's queue, rumble on a controller, and the link opener's refusals.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

#include "OffscreenWindow.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlLinkOpener.h"
#include "engine/backend/sdl/SdlRumble.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

namespace Testing {
namespace {

// Exercises sound, rumble and link opening with no hardware attached: SDL audio drivers named in
// environment variables replace the sound card, and a virtual joystick replaces the controller. A
// sound test sets its driver before it opens the device, because SDL picks the driver when audio
// starts. What comes out is then checked at the far end: samples in the disk driver's file, motor
// strengths noted by the joystick's callback, or the last diagnostic in the log. ReadFloats turns
// that file back into samples and ignores a trailing partial float.
std::vector<float> ReadFloats(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

class SdlAudioDeviceTest : public OffscreenWindowTest {};

TEST_F(SdlAudioDeviceTest, AGunshotPlayedByAnAudioSourceIsWrittenByTheDiskDriver) {
    // SDL's disk driver stands in for the sound card and writes what it plays to a file.
    const std::filesystem::path raw = _folder / "out.raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    OpenWindow();
    Engine::SdlAudioDevice device;
    std::string error;
    ASSERT_TRUE(device.Open(Engine::AudioClip::SampleRate, error)) << error;
    // With another driver there would be no file to read back, so this tells a wrong driver apart
    // from silent output.
    EXPECT_EQ(device.DriverName(), "disk");

    {
        // The inner block destroys the world and its audio system while the device still exists.
        // The device is detached before that, so the audio system no longer points to it when it
        // is closed below.
        Engine::World world;
        Engine::AudioSystem& audio = world.GetSystem<Engine::AudioSystem>();
        Engine::Resources resources(GRAPNEL_SOURCE_DATA_DIR);
        ASSERT_GT(audio.Clips().Load(resources), 0u);
        audio.SetDevice(&device);
        auto* source = world.ActiveScene().CreateNode("Gun")->AddComponent<Engine::AudioSource>();
        source->SetClip(audio.Clips().Find("gunshot"));
        ASSERT_TRUE(source->Clip());
        source->Play();
        // Five frames advance the world by about 83 ms.
        for (int frame = 0; frame < 5; ++frame) world.Frame(1.0f / 60);
        audio.SetDevice(nullptr);
    }
    device.Close();  // plays out what is queued
    EXPECT_FALSE(device.IsOpen());

    // Read only after Close has played out the queue; earlier the file could lack the end of the
    // sound.
    const std::vector<float> samples = ReadFloats(raw);
    size_t audible = 0;
    float peak = 0;
    for (float sample : samples) {
        // The threshold keeps silence and near-silence out of the count, so a long but empty file
        // cannot pass.
        if (std::fabs(sample) > 0.01f) ++audible;
        peak = std::max(peak, std::fabs(sample));
    }
    EXPECT_GT(audible, 1000u) << samples.size() << " samples written";
    EXPECT_GT(peak, 0.2f);
    EXPECT_LE(peak, 1.0f);
}

TEST_F(SdlAudioDeviceTest, TheQueueNeverHoldsMoreThanATenthOfASecond) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    OpenWindow();
    Engine::SdlAudioDevice device;
    std::string error;
    ASSERT_TRUE(device.Open(Engine::AudioClip::SampleRate, error)) << error;
    // Half a second handed over at once, far faster than it plays.
    const std::vector<float> block(Engine::AudioClip::SampleRate / 20, 0.25f);
    for (int i = 0; i < 10; ++i) {
        device.Submit(block);
        EXPECT_LE(device.QueuedSeconds(), Engine::SdlAudioDevice::MaxQueuedSeconds + 1e-9);
    }
    EXPECT_GT(device.DroppedSamples(), 0);
    EXPECT_EQ(device.DroppedSamples() % static_cast<int64_t>(block.size()), 0) << "whole blocks are dropped";
    device.Close();
}

TEST_F(SdlAudioDeviceTest, WithoutAnOutputTheDeviceStaysClosedAndSaysWhy) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    OpenWindow();
    Engine::SdlAudioDevice device;
    std::string error;
    EXPECT_FALSE(device.Open(Engine::AudioClip::SampleRate, error));
    EXPECT_NE(error.find("audio"), std::string::npos) << error;
    EXPECT_FALSE(device.IsOpen());
    const float samples[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    // Submit and Close must be harmless on a device that never opened, and must leave nothing
    // queued.
    device.Submit(samples);
    device.Close();
    EXPECT_EQ(device.QueuedSeconds(), 0);

    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The driver is valid again, so the refusal can only come from the zero sample rate.
    EXPECT_FALSE(device.Open(0, error));
    EXPECT_NE(error.find("sample rate"), std::string::npos) << error;
}

/// A virtual game controller that notes every rumble it is asked for.
class RumbleTest : public OffscreenWindowTest {
protected:
    struct Motors {
        Uint16 Low;
        Uint16 High;
    };

    // Haptics is static state shared by the tests, so it is reset both here and in TearDown.
    void SetUp() override {
        OffscreenWindowTest::SetUp();
        OpenWindow();
        Engine::Haptics::Reset();
        _rumble = std::make_unique<Engine::SdlRumble>();
    }
    // Haptics is reset first, because its output may be a lambda that uses this fixture and
    // _rumble. The virtual joystick is detached before the rumble object and the window go.
    void TearDown() override {
        Engine::Haptics::Reset();
        if (_virtualIndex >= 0) SDL_JoystickDetachVirtual(_virtualIndex);
        _rumble.reset();
        OffscreenWindowTest::TearDown();
    }

    void AttachController() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        // SDL hands this pointer back to the callback, so _felt has to outlive the attachment;
        // TearDown detaches before members are destroyed.
        desc.userdata = &_felt;
        // The lambda captures nothing, as it must to convert to SDL's plain function pointer.
        // Returning 0 reports success.
        desc.Rumble = [](void* userdata, Uint16 low, Uint16 high) {
            static_cast<std::vector<Motors>*>(userdata)->push_back({low, high});
            return 0;
        };
        _virtualIndex = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(_virtualIndex, 0) << SDL_GetError();
    }

    std::unique_ptr<Engine::SdlRumble> _rumble;
    std::vector<Motors> _felt;
    // Negative while nothing is attached, which tells TearDown to skip the detach.
    int _virtualIndex = -1;
};

TEST_F(RumbleTest, PulsesAreShortAndRiseInStrength) {
    using Engine::HapticPulse;
    const HapticPulse order[] = {HapticPulse::Light, HapticPulse::Medium, HapticPulse::Heavy};
    // Starting from zero makes even the light pulse prove a positive strength. Strength must rise
    // at each step, while length may stay equal.
    float strength = 0;
    uint32_t length = 0;
    for (HapticPulse pulse : order) {
        const Engine::SdlRumble::Pulse shape = Engine::SdlRumble::PulseFor(pulse);
        EXPECT_GT(shape.Strength, strength) << Engine::HapticPulseName(pulse);
        EXPECT_LE(shape.Strength, 1.0f);
        EXPECT_GE(shape.Milliseconds, length);
        EXPECT_GT(shape.Milliseconds, 0u);
        EXPECT_LE(shape.Milliseconds, 150u) << "a pulse, not a buzz";
        strength = shape.Strength;
        length = shape.Milliseconds;
    }
}

TEST_F(RumbleTest, WithNoControllerAPulseDoesNothing) {
    EXPECT_FALSE(_rumble->HasController());
    EXPECT_FALSE(_rumble->Play(Engine::HapticPulse::Heavy));
    EXPECT_TRUE(_felt.empty());
}

TEST_F(RumbleTest, HapticPulsesRumbleTheFirstControllerUntilItIsUnplugged) {
    // The controller appears after SetUp built _rumble, so Play has to find devices attached
    // later.
    AttachController();
    Engine::Haptics::SetOutput([this](Engine::HapticPulse pulse) { _rumble->Play(pulse); });
    Engine::Haptics::Play(Engine::HapticPulse::Light);
    Engine::Haptics::Play(Engine::HapticPulse::Heavy);
    Engine::Haptics::SetEnabled(false);
    Engine::Haptics::Play(Engine::HapticPulse::Medium);
    // Fatal on a mismatch, because the checks below index both entries.
    ASSERT_EQ(_felt.size(), 2u) << "the switch off stops the third";
    const auto expected = [](Engine::HapticPulse pulse) {
        // Scales 0..1 to SDL's 16-bit motor range and truncates: 0.5 would give 32767. The heavy
        // pulse is expected at 0xFFFF, which is full strength.
        return static_cast<Uint16>(Engine::SdlRumble::PulseFor(pulse).Strength * 0xFFFF);
    };
    EXPECT_EQ(_felt[0].Low, expected(Engine::HapticPulse::Light));
    EXPECT_EQ(_felt[0].High, expected(Engine::HapticPulse::Light));
    EXPECT_EQ(_felt[1].Low, 0xFFFF);

    ASSERT_EQ(SDL_JoystickDetachVirtual(_virtualIndex), 0);
    // Marks the joystick as gone so that TearDown does not detach it a second time.
    _virtualIndex = -1;
    EXPECT_FALSE(_rumble->Play(Engine::HapticPulse::Heavy)) << "an unplugged controller is let go";
}

TEST(SdlLinkOpener, OnlyWebAddressesArePassedOn) {
    Engine::Log::SetEcho(false);
    // Covers an empty string, schemes other than web ones, and an address with no scheme at all.
    for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "grapnel.example/store", "ftp://grapnel.example"}) {
        // Cleared for each address, so the diagnostic read below belongs to this refusal and not
        // to the one before.
        Engine::Log::Clear();
        EXPECT_FALSE(Engine::SdlLinkOpener::Open(url)) << url;
        const auto diagnostics = Engine::Log::RecentDiagnostics(1);
        ASSERT_EQ(diagnostics.size(), 1u);
        EXPECT_NE(diagnostics[0].find("only web addresses"), std::string::npos) << diagnostics[0];
    }
}

}  // namespace
}  // namespace Testing
