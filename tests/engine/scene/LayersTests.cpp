// LayersTests.cpp -- layer names both ways, game registrations and masks.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/scene/Layers.h"

namespace Engine {
namespace {

TEST(LayersTest, KnowsTheDefaultNamesBothWays) {
    const std::pair<int, const char*> defaults[] = {
        {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};
    for (const auto& [index, name] : defaults) {
        EXPECT_EQ(Layers::NameToLayer(name), index) << name;
        EXPECT_EQ(Layers::LayerToName(index), name);
    }
    EXPECT_EQ(Layers::LayerToName(3), "");
    EXPECT_EQ(Layers::LayerToName(-1), "");
    EXPECT_EQ(Layers::LayerToName(32), "");
    EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1);
}

TEST(LayersTest, RegistersGameLayersAndBuildsMasks) {
    Log::SetEcho(false);
    // The table is process-wide: put back whatever the game had at the indices borrowed here.
    const std::pair<int, std::string> borrowed[] = {{17, Layers::LayerToName(17)}, {18, Layers::LayerToName(18)},
                                                    {31, Layers::LayerToName(31)}};
    Layers::Register(17, "GrapnelTestHook");
    EXPECT_EQ(Layers::NameToLayer("GrapnelTestHook"), 17);
    EXPECT_EQ(Layers::LayerToName(17), "GrapnelTestHook");

    // Moving a name frees its old index, so lookups by name stay unambiguous.
    Layers::Register(18, "GrapnelTestHook");
    EXPECT_EQ(Layers::NameToLayer("GrapnelTestHook"), 18);
    EXPECT_EQ(Layers::LayerToName(17), "");

    Layers::Register(32, "GrapnelTestTooFar");
    Layers::Register(-1, "GrapnelTestTooFar");
    EXPECT_EQ(Layers::NameToLayer("GrapnelTestTooFar"), -1);

    EXPECT_EQ(Layers::Mask({"Default", "Water", "GrapnelTestHook"}), (1 << 0) | (1 << 4) | (1 << 18));
    EXPECT_EQ(Layers::Mask({"UI", "NoSuchLayer"}), 1 << 5);
    EXPECT_EQ(Layers::Mask({}), 0);

    Layers::Register(31, "GrapnelTestTop");
    EXPECT_EQ(Layers::Mask({"GrapnelTestTop"}), static_cast<int>(1u << 31));

    for (const auto& [index, name] : borrowed)
        if (!name.empty()) Layers::Register(index, name);
}

}  // namespace
}  // namespace Engine
