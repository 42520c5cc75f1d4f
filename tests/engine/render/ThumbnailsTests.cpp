// ThumbnailsTests.cpp -- what a picture request takes from its model: meshes in model space, own materials, once.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Thumbnails.h"
#include "engine/scene/World.h"

namespace {

// Takes one request through its life: gathered from the model, refused as a duplicate, replaced,
// and marked as rendered while its name stays known.
TEST(ThumbnailsTest, ARequestCopiesTheModelsMeshesInItsOwnSpaceOnceUntilReplaced) {
    Engine::World world;
    Engine::Node* model = world.ActiveScene().CreateNode("Model");
    model->SetPosition({50, 0, 50});  // where the model stands changes nothing
    Engine::Node* part = world.ActiveScene().CreateNode("Part", model);
    part->SetLocalPosition({0, 1, 0});
    auto* renderer = part->AddComponent<Engine::MeshRenderer>();
    renderer->GetMaterial().SetColor(Engine::Color::Red());
    auto* hidden = world.ActiveScene().CreateNode("Hidden", model)->AddComponent<Engine::MeshRenderer>();
    hidden->SetEnabled(false);

    Engine::Thumbnails& thumbnails = world.GetSystem<Engine::RenderSystem>().GetThumbnails();
    ASSERT_TRUE(thumbnails.Request("pic", *model));
    ASSERT_EQ(thumbnails.Pending().size(), 1u);
    const Engine::ThumbnailRequest& request = *thumbnails.Pending().front();
    ASSERT_EQ(request.Items.size(), 1u) << "a switched-off renderer is no part of the picture";
    // Elements 12 and 13 are the x and y of the translation. The part sits 1 above the model, so y
    // is 1 and x is 0, where world space would give 50.
    EXPECT_NEAR(request.Items[0].MeshToWorld.m[13], 1, 1e-4f) << "in the model's space";
    EXPECT_NEAR(request.Items[0].MeshToWorld.m[12], 0, 1e-4f);
    // The colour changes after the request, so the item still reads red only if it holds a
    // material of its own.
    renderer->GetMaterial().SetColor(Engine::Color::Blue());
    EXPECT_EQ(request.Items[0].MaterialData->GetColor(), Engine::Color::Red()) << "the material as it was asked for";
    EXPECT_GT(request.CameraPosition.y, 1) << "the default framing looks down onto the model";

    EXPECT_FALSE(thumbnails.Request("pic", *model)) << "once per name";
    EXPECT_TRUE(thumbnails.Request("pic", *model, {}, true)) << "unless replaced";
    EXPECT_EQ(thumbnails.Pending().size(), 1u) << "the newer request stands in for the older";
    // This empties the queue but does not forget the name, which the Known check confirms.
    thumbnails.Rendered();
    EXPECT_TRUE(thumbnails.Pending().empty());
    EXPECT_TRUE(thumbnails.Known("pic"));

    Engine::Node* empty = world.ActiveScene().CreateNode("Empty");
    // A node without meshes has nothing to picture: the request is refused and its name is not
    // recorded.
    EXPECT_FALSE(thumbnails.Request("nothing", *empty));
    EXPECT_FALSE(thumbnails.Known("nothing"));
}

}  // namespace
