// AudioManagerTests.cpp -- sound effects by type: the item list, the source pool and the sound switch.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/AudioComponents.h"
#include "audio/AudioItem.h"
#include "audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "startup/UserDataManager.h"
#include "support/PrefsFixture.h"

namespace {

using Engine::AudioClip;
using Engine::AudioSource;
using Game::Audio::AudioItem;
using Game::Audio::AudioManager;
using Game::Audio::AudioType;
using Game::User::UserDataManager;

/// Frames of 0.05 s; the one-shot clips last 0.12 s (ended after three frames), the loop 0.3 s.
constexpr float Step = 0.05f;

// The manager's object holds the gunshot; its children hold the rest, one of them inactive, one
// left at the default type and one naming a clip the library does not have.
constexpr const char* SceneJson = R"({"roots": [
  {"name": "AudioManager", "components": [
      {"type": "AudioManager"},
      {"type": "AudioItem", "AudioType": "GunShot", "AudioClip": "shot", "Volume": 0.6}],
   "children": [
      {"name": "Hook", "components": [
          {"type": "AudioItem", "AudioType": "HookHanging", "AudioClip": "hang"},
          {"type": "AudioItem", "AudioType": "ThrowHook", "AudioClip": "whoosh", "Volume": 0.3}]},
      {"name": "Deaths", "children": [
          {"name": "A", "components": [{"type": "AudioItem", "AudioType": "EnemyDamageTaken", "AudioClip": "death_a"}]},
          {"name": "B", "components": [{"type": "AudioItem", "AudioType": "EnemyDamageTaken", "AudioClip": "death_b"}]},
          {"name": "C", "components": [{"type": "AudioItem", "AudioType": "EnemyDamageTaken", "AudioClip": "death_c"}]}]},
      {"name": "Unused", "active": false, "components": [
          {"type": "AudioItem", "AudioType": "Explosion", "AudioClip": "boom"}]},
      {"name": "Stray", "components": [{"type": "AudioItem", "AudioClip": "stray"}]},
      {"name": "Broken", "components": [
          {"type": "AudioItem", "AudioType": "RocketLaunch", "AudioClip": "no_such_clip"}]}]}
]})";

// Builds a clip of constant samples whose count is the length in seconds times the sample rate.
// The tests tell clips apart by name, so the sound itself does not matter.
std::shared_ptr<const AudioClip> Clip(const std::string& name, double seconds) {
    return std::make_shared<const AudioClip>(
        name, std::vector<float>(static_cast<size_t>(seconds * AudioClip::SampleRate), 0.5f));
}

// Loads the scene above through the real loader and hands the tests its AudioManager. The order in
// SetUp matters: component types are registered, clips added and the user data bound before the
// scene loads, since loading creates the components that need them.
class AudioManagerTest : public Testing::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        Game::RegisterAudioComponents(registry);
        // Every clip the scene names is added here or just below, except "no_such_clip", which is
        // left out on purpose for the missing clip test.
        for (const char* name : {"shot", "whoosh", "death_a", "death_b", "death_c", "boom", "stray"})
            world.GetSystem<Engine::AudioSystem>().Clips().Add(Clip(name, 0.12));
        world.GetSystem<Engine::AudioSystem>().Clips().Add(Clip("hang", 0.3));
        userData = std::make_unique<UserDataManager>();
        // The container receives a raw pointer, while the fixture's unique_ptr remains the owner.
        world.ProjectContainer().BindInstance(userData.get());
        // Any scene name gets the same inline JSON. The lambda uses the fixture's loader, which is
        // declared before the world and so is destroyed after it.
        world.SetSceneSource([this](Engine::World& w, const std::string& name, std::string& error) {
            return loader.LoadSceneFromJson(w, name, nlohmann::json::parse(SceneJson), "inline", error);
        });
        ASSERT_TRUE(world.LoadSceneNow("Play"));
        manager = world.ActiveScene().FindComponent<AudioManager>();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may use manager
        // without checking it.
        ASSERT_NE(manager, nullptr);
    }

    // Time moves only through this call. Three frames make 0.15 s, enough to finish a clip of 0.12
    // s but only half of the 0.3 s loop.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Frame(Step);
    }
    // Changes just the stored setting and does not tell the manager. Sounds already playing are
    // stopped by a separate call to SetAudioState.
    void SetSound(bool on) { userData->UserData().SoundState = on; }
    static std::string ClipOf(const AudioSource* source) {
        return source && source->Clip() ? source->Clip()->Name() : "<none>";
    }
    // Counts over the whole audio system, so it would also notice a sound started outside the
    // manager's own sources.
    size_t Playing() { return world.GetSystem<Engine::AudioSystem>().PlayingCount(); }

    std::unique_ptr<UserDataManager> userData;  // declared before the world, which uses it to the end
    Engine::ComponentRegistry registry;
    Engine::Resources resources{GRAPNEL_SOURCE_DATA_DIR};
    Engine::SceneLoader loader{registry, resources};
    Engine::World world;
    AudioManager* manager = nullptr;
};

// The manager's own object comes first, then its children in depth-first order, with the items of
// one object in component order. "stray" and "no_such_clip" are in the list although neither can
// play: collecting looks at whether the object is active, not at the type or the clip.
TEST_F(AudioManagerTest, ItemsAreTheActiveOnesUnderTheManagerInHierarchyOrder) {
    std::vector<std::string> clips;
    for (const AudioItem* item : manager->AudioItems) clips.push_back(item->ClipName());
    EXPECT_EQ(clips, (std::vector<std::string>{"shot", "hang", "whoosh", "death_a", "death_b", "death_c", "stray",
                                               "no_such_clip"}));
    EXPECT_EQ(manager->PlayAudio(AudioType::Explosion, false), nullptr) << "the inactive item is not collected";
}

TEST_F(AudioManagerTest, PlayAudioPlaysTheItemsClipAtItsVolumeOnASourceOfTheManagersObject) {
    AudioSource* shot = manager->PlayAudio(AudioType::GunShot, false);
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->IsPlaying());
    EXPECT_EQ(ClipOf(shot), "shot");
    EXPECT_FLOAT_EQ(shot->Volume(), 0.6f);
    EXPECT_FALSE(shot->Loop());
    EXPECT_EQ(&shot->GetNode(), &manager->GetNode());
    EXPECT_TRUE(manager->IsAudioPlaying(AudioType::GunShot));

    AudioSource* hanging = manager->PlayAudio(AudioType::HookHanging, true);
    ASSERT_NE(hanging, nullptr);
    EXPECT_TRUE(hanging->Loop());
    EXPECT_FLOAT_EQ(hanging->Volume(), 1.0f) << "an item's volume is 1 unless set";
    // Twenty frames are one second: the 0.12 s shot is long over, while the 0.3 s loop has wrapped
    // around more than three times.
    Frames(20);
    EXPECT_FALSE(manager->IsAudioPlaying(AudioType::GunShot));
    EXPECT_TRUE(manager->IsAudioPlaying(AudioType::HookHanging)) << "a loop plays until stopped";
    manager->StopAudio(AudioType::HookHanging);
    EXPECT_FALSE(hanging->IsPlaying());
}

TEST_F(AudioManagerTest, AReusedSourceStartsItsNewSoundFromTheBeginning) {
    AudioSource* source = manager->PlayAudio(AudioType::HookHanging, true);
    Frames(3);
    // Pause keeps the position where Stop might not, which makes this the case where a forgotten
    // rewind would show.
    source->Pause();  // free for the pool, yet 0.15 s into its clip
    ASSERT_GT(source->Time(), 0.1f);
    AudioSource* again = manager->PlayAudio(AudioType::HookHanging, true);
    // The check for the same source comes first, because a newly made source would start at 0
    // anyway and prove nothing.
    EXPECT_EQ(again, source);
    EXPECT_EQ(again->Time(), 0.0f);
}

TEST_F(AudioManagerTest, WithSoundOffNothingStartsAndTheSwitchIsReadAtEveryCall) {
    // SetAudioState is deliberately not called here, so the refusals below can only come from the
    // manager reading the setting itself.
    SetSound(false);
    EXPECT_EQ(manager->PlayAudio(AudioType::GunShot, false), nullptr);
    EXPECT_EQ(manager->PlayRandomAudio(AudioType::EnemyDamageTaken, false), nullptr);
    EXPECT_FALSE(manager->IsAudioOn());
    EXPECT_EQ(Playing(), 0u);
    EXPECT_TRUE(manager->AudioSources().empty()) << "no source is taken while sound is off";

    SetSound(true);
    EXPECT_NE(manager->PlayAudio(AudioType::GunShot, false), nullptr);
    EXPECT_EQ(Playing(), 1u);
}

TEST_F(AudioManagerTest, SwitchingSoundOffStopsALoopAtOnceAndSwitchingOnDoesNotRestartIt) {
    AudioSource* hanging = manager->PlayAudio(AudioType::HookHanging, true);
    AudioSource* shot = manager->PlayAudio(AudioType::GunShot, false);
    SetSound(false);
    // The setting blocks new sounds, and this call stops those already playing.
    manager->SetAudioState(false);
    EXPECT_FALSE(hanging->IsPlaying());
    EXPECT_FALSE(shot->IsPlaying());
    EXPECT_EQ(Playing(), 0u);

    SetSound(true);
    manager->SetAudioState(true);
    // Two frames give a wrongly restarted loop the chance to appear before the check.
    Frames(2);
    EXPECT_FALSE(manager->IsAudioPlaying(AudioType::HookHanging));
    EXPECT_EQ(Playing(), 0u);
    EXPECT_NE(manager->PlayAudio(AudioType::GunShot, false), nullptr) << "later requests play again";
}

TEST_F(AudioManagerTest, SoundsOfOneFrameTakeTheirOwnSourcesAndThePoolGrowsOnlyWhenAllPlay) {
    // No frame passes between these calls, so a source must count as taken from the moment it is
    // told to play.
    AudioSource* first = manager->PlayAudio(AudioType::GunShot, false);
    AudioSource* second = manager->PlayAudio(AudioType::GunShot, false);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(manager->AudioSources().size(), 2u);
    AudioSource* third = manager->PlayAudio(AudioType::GunShot, false);
    EXPECT_EQ(manager->AudioSources().size(), 3u);
    EXPECT_TRUE(first->IsPlaying() && second->IsPlaying() && third->IsPlaying());

    // After 0.15 s the three shots have ended and their sources are free again. ThrowHook takes
    // the first, which is then busy, so the next GunShot gets the second.
    Frames(3);
    EXPECT_EQ(manager->PlayAudio(AudioType::ThrowHook, false), first) << "the first free source is reused";
    EXPECT_EQ(manager->PlayAudio(AudioType::GunShot, false), second);
    EXPECT_EQ(manager->AudioSources().size(), 3u);
    std::vector<AudioSource*> onNode;
    manager->GetNode().GetComponents(onNode);
    // Comparing the whole vectors also shows that the pool lists its sources in the order they
    // were added to the node.
    EXPECT_EQ(onNode, manager->AudioSources()) << "sources are never removed";
}

TEST_F(AudioManagerTest, ATypeWithoutItemsPlaysNothingIsNotPlayingAndStopsNothing) {
    AudioSource* shot = manager->PlayAudio(AudioType::GunShot, false);
    EXPECT_EQ(manager->PlayAudio(AudioType::Bullet, false), nullptr);
    // The shot holds the first source, so the Bullet request added a second and left it idle. This
    // request finds that idle one free, which is why the pool ends at two and not three.
    EXPECT_EQ(manager->PlayRandomAudio(AudioType::DroneIdle, true), nullptr);
    EXPECT_FALSE(manager->IsAudioPlaying(AudioType::Bullet));
    manager->StopAudio(AudioType::Bullet);
    EXPECT_TRUE(shot->IsPlaying());
    // The free source was taken before the item was looked for: it waits idle in the pool.
    ASSERT_EQ(manager->AudioSources().size(), 2u);
    EXPECT_FALSE(manager->AudioSources()[1]->IsPlaying());
    EXPECT_EQ(manager->PlayAudio(AudioType::ThrowHook, false), manager->AudioSources()[1]);
}

// The item on "Stray" names no type, but its clip does exist in the library, so the refusal comes
// from the type and not from a missing clip.
TEST_F(AudioManagerTest, NoneNeverPlaysEvenWhenAnItemWasLeftAtThatType) {
    EXPECT_EQ(manager->PlayAudio(AudioType::None, false), nullptr);
    EXPECT_EQ(manager->PlayRandomAudio(AudioType::None, false), nullptr);
    EXPECT_EQ(Playing(), 0u);
}

TEST_F(AudioManagerTest, AnItemWhoseClipIsMissingIsReportedAndPlaysNothing) {
    bool reported = false;
    // The error was logged while SetUp loaded the scene, so the recent log lines are searched here
    // without playing anything first.
    for (const std::string& line : Engine::Log::RecentDiagnostics(Engine::Log::RingCapacity))
        reported = reported || line == "[error] AudioItem on 'AudioManager/Broken': AudioClip: no clip named "
                                       "\"no_such_clip\" in the clip library";
    EXPECT_TRUE(reported);
    EXPECT_EQ(manager->PlayAudio(AudioType::RocketLaunch, false), nullptr);
    EXPECT_FALSE(manager->IsAudioPlaying(AudioType::RocketLaunch));
    EXPECT_EQ(Playing(), 0u);
}

TEST_F(AudioManagerTest, PlayAudioTakesTheFirstVariantAndPlayRandomAudioEachWithOneThirdChance) {
    for (int i = 0; i < 10; ++i) {
        AudioSource* source = manager->PlayAudio(AudioType::EnemyDamageTaken, false);
        EXPECT_EQ(ClipOf(source), "death_a");
        // Stopping frees the source at once, so each round reuses it and the pool still holds a
        // single source at the end.
        source->Stop();
    }
    // A fixed seed makes the draws the same in every run, so the statistical check below cannot
    // fail by chance now and then.
    Engine::Random::InitState(20240611);
    std::map<std::string, int> counts;
    // With a chance of one third, each clip is expected 1000 times. The standard deviation is the
    // square root of 3000 * 1/3 * 2/3, about 25.8, and five times that is about 129, hence the
    // tolerance of 130.
    constexpr int Draws = 3000;
    for (int i = 0; i < Draws; ++i) {
        AudioSource* source = manager->PlayRandomAudio(AudioType::EnemyDamageTaken, false);
        ASSERT_NE(source, nullptr);
        ++counts[ClipOf(source)];
        source->Stop();
    }
    EXPECT_EQ(counts.size(), 3u);
    for (const char* clip : {"death_a", "death_b", "death_c"})
        EXPECT_NEAR(counts[clip], Draws / 3, 130) << clip;  // five standard deviations
    EXPECT_EQ(manager->AudioSources().size(), 1u) << "a stopped source is free again";
}

TEST_F(AudioManagerTest, IsAudioPlayingAndStopAudioSeeOnlyTheFirstItemOfAType) {
    Engine::Random::InitState(3);
    AudioSource* variant = nullptr;
    // Draws until the second variant comes up. Other results are stopped, so only the wanted one
    // stays active; the limit of 100 merely keeps a broken draw from looping forever.
    for (int i = 0; i < 100 && !variant; ++i) {
        AudioSource* source = manager->PlayRandomAudio(AudioType::EnemyDamageTaken, true);
        if (ClipOf(source) == "death_b") variant = source;
        else source->Stop();
    }
    ASSERT_NE(variant, nullptr);
    // death_b is playing, but the query looks for the clip of the type's first item, death_a.
    EXPECT_FALSE(manager->IsAudioPlaying(AudioType::EnemyDamageTaken));
    manager->StopAudio(AudioType::EnemyDamageTaken);
    EXPECT_TRUE(variant->IsPlaying()) << "not the first item, so not stopped";

    // The variant still holds its source, so death_a starts on another one and the two can be
    // stopped independently.
    AudioSource* first = manager->PlayAudio(AudioType::EnemyDamageTaken, true);
    EXPECT_TRUE(manager->IsAudioPlaying(AudioType::EnemyDamageTaken));
    manager->StopAudio(AudioType::EnemyDamageTaken);
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(variant->IsPlaying());
}

// "Gunshot" differs from the real name GunShot only in one letter's case, so the test also shows
// that type names are case-sensitive. The message must give the field, the bad value and the valid
// names, so that a scene's author can correct it.
TEST(AudioItemData, AnUnknownTypeNameFailsTheLoadWithItsPlaceAndTheChoices) {
    Engine::Log::SetEcho(false);
    Engine::ComponentRegistry registry;
    Game::RegisterAudioComponents(registry);
    Engine::Resources resources(GRAPNEL_SOURCE_DATA_DIR);
    Engine::SceneLoader loader(registry, resources);
    std::string error;
    auto node = loader.BuildNodeFromJson(
        nlohmann::json::parse(R"({"name": "A", "components": [{"type": "AudioItem", "AudioType": "Gunshot"}]})"),
        "inline", error);
    // A component that cannot be read fails the whole node: nothing partly built is returned.
    EXPECT_FALSE(node);
    EXPECT_NE(error.find("AudioType"), std::string::npos) << error;
    EXPECT_NE(error.find("unknown enum value 'Gunshot'"), std::string::npos) << error;
    EXPECT_NE(error.find("GunShot"), std::string::npos) << error;
}

}  // namespace
