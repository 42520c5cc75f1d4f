// ColorTest.cpp -- byte conversion and blending of colours.
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include "engine/math/MathPrint.h"

namespace Engine {
namespace {

// Pins down how colours are built from bytes, blended and multiplied, with channels as floats from
// 0 to 1.
TEST(Color, DefaultsToOpaqueWhite) { EXPECT_EQ(Color{}, Color::White()); }

TEST(Color, FromRgba8MapsBytesOntoUnitRange) {
    EXPECT_EQ(Color::FromRgba8(255, 0, 255, 0), (Color{1, 0, 1, 0}));
    EXPECT_EQ(Color::FromRgba8(0, 0, 0), Color::Black()) << "alpha defaults to opaque";
    // Bytes are divided by 255, so 51 gives 0.2 and 204 gives 0.8.
    Color mid = Color::FromRgba8(51, 102, 153, 204);
    EXPECT_FLOAT_EQ(mid.r, 0.2f);
    EXPECT_FLOAT_EQ(mid.g, 0.4f);
    EXPECT_FLOAT_EQ(mid.b, 0.6f);
    EXPECT_FLOAT_EQ(mid.a, 0.8f);
}

TEST(Color, LerpBlendsEveryChannelAndClamps) {
    EXPECT_EQ(Color::Lerp(Color::Clear(), Color::White(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    // A factor of 2 acts as 1 and -1 acts as 0, so the result stays between the two ends.
    EXPECT_EQ(Color::Lerp(Color::Red(), Color::Blue(), 2), Color::Blue());
    EXPECT_EQ(Color::Lerp(Color::Red(), Color::Blue(), -1), Color::Red());
    // The product is taken channel by channel, alpha included: red's 1, 0, 0, 1 becomes 0.5, 0, 0,
    // 0.5.
    EXPECT_EQ(Color::Red() * (Color{0.5f, 1, 1, 0.5f}), (Color{0.5f, 0, 0, 0.5f}));
}

}  // namespace
}  // namespace Engine
