// TweenAllocationTests.cpp -- stepping live tweens allocates nothing once the pool has grown.
#include "support/AllocationCounter.h"
#include "TweenTestSupport.h"
#include "engine/scene/Node.h"

namespace {

using Engine::Ease;
using Engine::LoopType;
using Engine::Node;
using Engine::Vector3;
using Testing::TweenTest;

TEST_F(TweenTest, SteppingLiveTweensAllocatesNothing) {
    if (!Testing::AllocationCountingWorks()) GTEST_SKIP() << "allocations are not counted in this build (ASan)";
    // A bit of everything the game runs at once: moves, endless yoyo swings, paths with look-ahead,
    // looping sequences, float counters with callbacks.
    float sink = 0;
    int updates = 0;
    for (int i = 0; i < 200; ++i) {
        Node* node = MakeNode("N" + std::to_string(i));
        const float f = static_cast<float>(i);
        Engine::DOMove(*node, {f, 1, 2}, 3).SetLoops(-1, LoopType::Yoyo).OnUpdate([&updates] { ++updates; });
        Engine::DOLocalRotate(*node, {0, 0, 25}, 0.7f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
        Engine::DOPath(*node, {{f, 0, 5}, {f + 3, 0, 5}, {f + 3, 2, 9}}, 1.3f)
            .SetEase(Ease::Linear)
            .SetLookAt(0.2f)
            .SetLoops(-1);
        Node* child = MakeNode("C", node);
        Engine::Tweens::CreateSequence()
            .Append(Engine::DOScale(*child, 2, 0.25f).SetEase(Ease::OutBack))
            .Join(Engine::DOLocalMoveY(*child, 3, 0.4f))
            .AppendCallback([&updates] { ++updates; })
            .Append(Engine::DOScale(*child, 1, 0.25f).SetEase(Ease::InBack))
            .SetLoops(-1, i % 2 ? LoopType::Yoyo : LoopType::Restart);
        Engine::Tweens::Float(0, 100, 2, [&sink](float v) { sink += v; }).SetLoops(-1).SetUpdate(i % 3 == 0);
    }
    Engine::TweenManager& tweens = world.GetSystem<Engine::TweenManager>();
    const size_t live = tweens.ActiveCount();
    EXPECT_EQ(live, 200u * 5);
    tweens.Step(Testing::Frame60, Testing::Frame60);  // every tween starts (start values, paths locked)
    tweens.Step(Testing::Frame60, Testing::Frame60);

    const long long before = Testing::AllocationCount.load();
    for (int i = 0; i < 600; ++i) tweens.Step(Testing::Frame60, Testing::Frame60);  // 10 s: many loops wrap
    const long long allocated = Testing::AllocationCount.load() - before;

    EXPECT_EQ(allocated, 0) << "allocations during 600 steady-state steps of " << live << " tweens";
    EXPECT_EQ(tweens.ActiveCount(), live);
    EXPECT_GT(updates, 0);
}

}  // namespace

namespace {

// A burst of deaths larger than any before (a barrel chain ending every blast tween at once) must reuse
// the bookkeeping the pool was sized for, not grow it in the middle of a game frame.
TEST_F(TweenTest, ManyTweensDyingAtOnceAllocateNothing) {
    if (!Testing::AllocationCountingWorks()) GTEST_SKIP() << "allocations are not counted in this build (ASan)";
    constexpr int Count = 150;  // past two pool chunks
    for (int i = 0; i < Count; ++i) Engine::DOMove(*MakeNode("N" + std::to_string(i)), {1, 2, 3}, 0.5f);
    Engine::TweenManager& tweens = world.GetSystem<Engine::TweenManager>();
    tweens.Step(Testing::Frame60, Testing::Frame60);  // every tween starts

    const long long before = Testing::AllocationCount.load();
    for (int i = 0; i < 60 && tweens.ActiveCount() > 0; ++i) tweens.Step(Testing::Frame60, Testing::Frame60);
    const long long allocated = Testing::AllocationCount.load() - before;

    EXPECT_EQ(tweens.ActiveCount(), 0u);
    EXPECT_EQ(allocated, 0) << "allocations while " << Count << " tweens completed in one step";
}

}  // namespace
