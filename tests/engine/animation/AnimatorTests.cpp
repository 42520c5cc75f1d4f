// AnimatorTests.cpp -- animation parameters: triggers, bools, the trigger record, ragdoll switches, data names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/ActiveRagdoll.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/animation/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonFieldReader.h"
#include "engine/scene/JsonFieldWriter.h"
#include "engine/scene/World.h"

namespace {

using Engine::ActiveRagdoll;
using Engine::Animator;
using Engine::RagdollMode;
using Engine::RagdollState;

// Drives animator parameters and ragdoll switches through their public calls and checks what can
// be read back. The fixture builds a new world for each test and puts one animator on a node in
// its active scene, so no trigger, bool or record carries over between tests. The last test uses
// neither the fixture nor a world: it creates components from a registry and runs VisitFields on
// them with a JSON reader and then a writer, so one field list is tested in both directions.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() { animator = world.ActiveScene().CreateNode("Body")->AddComponent<Animator>(); }

    Engine::World world;
    // world is declared first and is therefore built before the constructor body fills in this
    // pointer.
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggersStaySetUntilResetAndAreApartFromBools) {
    animator->SetTrigger("hooked");
    animator->SetBool("walk", true);
    EXPECT_TRUE(animator->IsTriggerSet("hooked"));
    EXPECT_FALSE(animator->GetBool("hooked")) << "a trigger is not a bool of the same name";
    EXPECT_FALSE(animator->IsTriggerSet("walk"));

    // The bool takes the same name while the trigger is still set, so the reset below has to clear
    // one and leave the other.
    animator->SetBool("hooked", true);
    animator->ResetTrigger("hooked");
    EXPECT_FALSE(animator->IsTriggerSet("hooked"));
    EXPECT_TRUE(animator->GetBool("hooked"));

    animator->SetTrigger("fire");
    animator->SetTrigger("move");
    animator->ResetAllTriggers();
    EXPECT_FALSE(animator->IsTriggerSet("fire") || animator->IsTriggerSet("move"));
    EXPECT_TRUE(animator->GetBool("walk")) << "bools survive ResetAllTriggers";
    EXPECT_TRUE(animator->WasTriggered("fire")) << "the record outlives the reset";

    // Resetting an unknown name must not bring it into being, neither as a bool nor in the record.
    animator->ResetTrigger("never-set");
    EXPECT_FALSE(animator->GetBool("never-set"));
    EXPECT_FALSE(animator->WasTriggered("never-set"));
}

TEST_F(AnimatorTest, RecordKeepsTheMostRecentTriggersInOrder) {
    animator->SetTrigger("riffle_shoot");
    animator->SetTrigger("move");
    animator->SetTrigger("riffle_shoot");
    EXPECT_EQ(animator->LastTriggers(), (std::vector<std::string>{"riffle_shoot", "move", "riffle_shoot"}));
    EXPECT_EQ(animator->TriggerCount("riffle_shoot"), 2);

    // Adds exactly as many new names as the record holds, which pushes out the three earlier
    // entries and leaves t0 at the front.
    for (size_t i = 0; i < Animator::TriggerRecordSize; ++i) animator->SetTrigger("t" + std::to_string(i));
    const std::vector<std::string> last = animator->LastTriggers();
    ASSERT_EQ(last.size(), Animator::TriggerRecordSize);
    EXPECT_EQ(last.front(), "t0") << "the oldest fell out first";
    EXPECT_EQ(last.back(), "t" + std::to_string(Animator::TriggerRecordSize - 1));
    EXPECT_EQ(animator->TriggerCount("riffle_shoot"), 2) << "counts are kept per name, beyond the record";

    animator->ClearTriggerRecord();
    EXPECT_TRUE(animator->LastTriggers().empty());
    // The trigger "move" was never reset, so a false here shows that WasTriggered answers from the
    // record's data and not from the live trigger.
    EXPECT_FALSE(animator->WasTriggered("move"));
    animator->SetTrigger("idle");
    EXPECT_EQ(animator->LastTriggers(), (std::vector<std::string>{"idle"}));
}

TEST_F(AnimatorTest, RagdollAnnouncesOnlyRealChanges) {
    auto* ragdoll = world.ActiveScene().CreateNode("Rig")->AddComponent<ActiveRagdoll>();
    int changes = 0;
    ragdoll->OnChanged.Subscribe([&changes] { ++changes; });
    // These are the values a new ragdoll starts with, so neither call may notify; changing a
    // default would break the zero below.
    ragdoll->SetMode(RagdollMode::Kinematic);
    ragdoll->SetState(RagdollState::Alive);
    EXPECT_EQ(changes, 0);
    ragdoll->SetMode(RagdollMode::Active);
    ragdoll->SetState(RagdollState::Dead);
    // Repeats the state just set. The expected total of 2 comes from Active and the first Dead.
    ragdoll->SetState(RagdollState::Dead);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(ragdoll->Mode(), RagdollMode::Active);
    EXPECT_EQ(ragdoll->State(), RagdollState::Dead);
}

TEST(AnimationComponentsTest, RegisteredAndReadByName) {
    Engine::ComponentRegistry registry;
    Engine::RegisterAnimationComponents(registry);
    ASSERT_TRUE(registry.Has("Animator"));
    ASSERT_TRUE(registry.Has("ActiveRagdoll"));

    auto ragdoll = registry.Create("ActiveRagdoll");
    const nlohmann::json data = {{"mode", "Disabled"}, {"state", "Frozen"}};
    std::vector<Engine::JsonFieldReader::PendingReference> pending;
    Engine::JsonFieldReader reader(data, "", pending);
    ragdoll->VisitFields(reader);
    // Comes after the visit and before Failed is read, so that a leftover member in the data would
    // also fail the test.
    reader.CheckUnknownMembers("ActiveRagdoll");
    ASSERT_FALSE(reader.Failed()) << reader.FirstError().Message;
    EXPECT_EQ(static_cast<ActiveRagdoll&>(*ragdoll).Mode(), RagdollMode::Disabled);
    EXPECT_EQ(static_cast<ActiveRagdoll&>(*ragdoll).State(), RagdollState::Frozen);

    const nlohmann::json wrong = {{"mode", "Floppy"}};
    Engine::JsonFieldReader strict(wrong, "", pending);
    ragdoll->VisitFields(strict);
    EXPECT_TRUE(strict.Failed()) << "an unknown mode is bad data";

    auto animator = registry.Create("Animator");
    const nlohmann::json controller = {{"controller", "Rifleman"}};
    Engine::JsonFieldReader animatorReader(controller, "", pending);
    animator->VisitFields(animatorReader);
    EXPECT_EQ(static_cast<Animator&>(*animator).Controller(), "Rifleman");
    // Starts as JSON null; the writer has to produce the object that is indexed below.
    nlohmann::json written;
    Engine::JsonFieldWriter writer(written);
    animator->VisitFields(writer);
    EXPECT_EQ(written["controller"], "Rifleman");
}

}  // namespace
