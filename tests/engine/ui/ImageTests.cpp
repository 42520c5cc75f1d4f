// ImageTests.cpp -- fill amount limits, filled rectangles, native size and aspect keeping.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITestSupport.h"

namespace Engine::UI::Testing {
namespace {

// Gives each test one image in a known rectangle. At a scale of 1, layout units equal screen
// pixels, so the expected rectangles can be read straight from the set-up.
class UIImage : public UITest {
protected:
    void SetUp() override {
        Canvas& canvas = MakeCanvas();
        // 200 x 100 with its bottom-left corner at (100, 100).
        RectTransform& rect = MakeRect(canvas.GetNode(), "Bar", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
        _image = rect.GetNode().AddComponent<Image>();
    }

    Image* _image = nullptr;
};

TEST_F(UIImage, FillAmountIsClampedAndNaNIgnored) {
    const struct {
        float Set;
        float Expected;
    } cases[] = {{0.25f, 0.25f}, {1.5f, 1}, {-0.1f, 0}, {0, 0}, {1, 1}, {std::nanf(""), 1}};
    for (const auto& c : cases) {
        // Resetting to 1 gives every case the same start. It matters for NaN, where the expected 1
        // is the old value left in place.
        _image->SetFillAmount(1);
        _image->SetFillAmount(c.Set);
        EXPECT_FLOAT_EQ(_image->FillAmount(), c.Expected) << c.Set;
    }
}

TEST_F(UIImage, FilledRectShowsThePartFromTheOrigin) {
    struct FillCase {
        FillMethod Method;
        int Origin;
        Rectangle Expected;
    };
    const FillCase cases[] = {
        {FillMethod::Horizontal, 0, {100, 100, 50, 100}},
        {FillMethod::Horizontal, 1, {250, 100, 50, 100}},
        {FillMethod::Vertical, 0, {100, 100, 200, 25}},
        {FillMethod::Vertical, 1, {100, 175, 200, 25}},
        {FillMethod::Radial360, 2, {100, 100, 200, 100}},
    };
    _image->SetType(ImageType::Filled);
    _image->SetFillAmount(0.25f);
    for (const FillCase& c : cases) {
        // The method goes first because it sets the valid origins: 2 is good for a radial fill but
        // not for a linear one.
        _image->SetFillMethod(c.Method);
        _image->SetFillOrigin(c.Origin);
        EXPECT_TRUE(RectNear(_image->FilledRect(), c.Expected)) << static_cast<int>(c.Method) << " from " << c.Origin;
    }
    _image->SetFillOrigin(4);
    EXPECT_EQ(_image->FillOrigin(), 2) << "radial origins end at 3: a bad one is ignored";
    _image->SetFillMethod(FillMethod::Vertical);
    EXPECT_EQ(_image->FillOrigin(), 1) << "switching to a linear fill keeps the origin in its range";
    _image->SetFillOrigin(2);
    EXPECT_EQ(_image->FillOrigin(), 1);

    // The fill amount is still 0.25 here; only the type has changed.
    _image->SetType(ImageType::Simple);
    EXPECT_TRUE(RectNear(_image->FilledRect(), {100, 100, 200, 100})) << "a simple image ignores the fill";
}

TEST_F(UIImage, NativeSizeComesFromTheSpriteTable) {
    SpriteSizes::Register("icon_coin", {64, 48});
    _image->SetSprite("icon_coin");
    EXPECT_TRUE(_image->SetNativeSize());
    EXPECT_EQ(_image->GetRectTransform()->Size(), (Vector2{64, 48}));

    _image->SetSprite("never_loaded");
    // False means that no size was found, and the rectangle must then keep the last native size.
    EXPECT_FALSE(_image->SetNativeSize());
    _image->SetSprite("");
    EXPECT_FALSE(_image->SetNativeSize());
    EXPECT_EQ(_image->GetRectTransform()->Size(), (Vector2{64, 48})) << "unknown sprites leave the size alone";

    // A size with a zero side is not kept as usable: the lookup fails even after registering.
    SpriteSizes::Register("bad", {0, 10});
    Vector2 size;
    EXPECT_FALSE(SpriteSizes::Find("bad", size));
}

TEST_F(UIImage, PreserveAspectFitsTheSpriteInsideTheRectangle) {
    SpriteSizes::Register("square", {10, 10});
    _image->SetSprite("square");
    EXPECT_TRUE(RectNear(_image->DrawRect(), {100, 100, 200, 100})) << "off by default";
    _image->SetPreserveAspect(true);
    // The 1:1 sprite is limited by the height of 100, so half of the 200 width stays free, on the
    // right.
    EXPECT_TRUE(RectNear(_image->DrawRect(), {100, 100, 100, 100})) << "the pivot (bottom-left) keeps its corner";
    // The pivot point stays at (100, 100), so the full rectangle shifts to (0, 50) and the 100 x
    // 100 sprite centres on that point, starting at (50, 50).
    _image->GetRectTransform()->SetPivot({0.5f, 0.5f});
    EXPECT_TRUE(RectNear(_image->DrawRect(), {50, 50, 100, 100}));
}

}  // namespace
}  // namespace Engine::UI::Testing
