// WindowRenderTests.cpp -- the play scene drawn by the GL renderer in a real (offscreen) window.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <stb/stb_image.h>

#include "OffscreenWindow.h"
#include "app/Session.h"
#include "app/WindowRun.h"
#include "engine/backend/gl/GlRenderer.h"
#include "engine/log/Log.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneTheme.h"
#include "engine/scene/World.h"

namespace Testing {
namespace {

/// A decoded PNG, top row first.
struct Image {
    int Width = 0;
    int Height = 0;
    // Four bytes a pixel with no padding between rows; stays empty when the file cannot be
    // decoded.
    std::vector<uint8_t> Rgba;

    static Image Load(const std::filesystem::path& path) {
        Image image;
        int channels = 0;
        // The final 4 makes stb return RGBA whatever the file stores, which the copy below and the
        // index in At depend on. The file's own channel count goes into channels and is not used.
        unsigned char* pixels = stbi_load(path.string().c_str(), &image.Width, &image.Height, &channels, 4);
        if (!pixels) return image;
        image.Rgba.assign(pixels, pixels + static_cast<size_t>(image.Width) * image.Height * 4);
        stbi_image_free(pixels);
        return image;
    }
    // There is no bounds check, so the tests assert the picture's size before they ask for a
    // pixel. In a picture 540 wide, At(270, 2) reads from byte (2 * 540 + 270) * 4 = 5400. Alpha
    // is dropped.
    Engine::Color At(int x, int row) const {
        const uint8_t* p = &Rgba[(static_cast<size_t>(row) * Width + x) * 4];
        return Engine::Color::FromRgba8(p[0], p[1], p[2]);
    }
    size_t DistinctColours() const {
        std::set<uint32_t> colours;
        // Packs each pixel into one number so that the set can compare it: red 1, green 2, blue 3
        // becomes 0x010203. Alpha is left out, so pixels that differ only there count as one
        // colour.
        for (size_t i = 0; i < Rgba.size(); i += 4) colours.insert(Rgba[i] << 16 | Rgba[i + 1] << 8 | Rgba[i + 2]);
        return colours.size();
    }
};

// Takes the largest difference of the three channels, not their sum, so a limit of 3 / 255 means
// that no channel may be 3 or more steps of 255 away.
float ChannelDistance(const Engine::Color& a, const Engine::Color& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Data is kept inside the test's own folder, while the assets come from the source tree. The seed
// is fixed so that it does not vary between runs.
App::Options GameOptions(const std::filesystem::path& folder) {
    App::Options options;
    options.DataDir = (folder / "data").string();
    options.AssetsDir = GRAPNEL_SOURCE_DATA_DIR;
    options.Seed = 1;
    return options;
}

class WindowRenderTest : public OffscreenWindowTest {};

TEST_F(WindowRenderTest, ThePlaySceneShowsItsSkyAboveAndItsLitGroundBelow) {
    OpenWindow();
    // The pixel positions further down, such as column 270 and row 954, are chosen for exactly
    // this size.
    ASSERT_EQ(_window->DrawableWidth(), 540);
    ASSERT_EQ(_window->DrawableHeight(), 960);
    Engine::GlRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Initialize(error)) << error;
    // The camera's screen size is set to the drawable size so that the screen points used below
    // are the same units as the picture's pixels.
    Engine::Camera::SetScreenSize(_window->DrawableWidth(), _window->DrawableHeight());

    const App::Options options = GameOptions(_folder);
    std::unique_ptr<App::Session> session = App::Session::Start(options, error);
    ASSERT_TRUE(session) << error;
    Engine::World& world = session->World();
    // The render system gets a plain pointer to a local. The renderer is declared before the
    // session, so it is destroyed after it and the pointer stays good for the session's whole
    // life.
    world.GetSystem<Engine::RenderSystem>().SetRenderer(&renderer);
    session->StepFrames(3);
    ASSERT_EQ(world.ActiveScene().Name(), "NewLevels_1");

    const std::filesystem::path png = _folder / "frame.png";
    ASSERT_TRUE(renderer.SaveScreenshot(png.string(), error)) << error;
    const Image image = Image::Load(png);
    ASSERT_EQ(image.Width, 540);
    ASSERT_EQ(image.Height, 960);
    EXPECT_GT(image.DistinctColours(), 50u) << "a scene, not one flat colour";

    const Engine::Camera* camera = Engine::Camera::Main();
    const auto* theme = world.FindObjectOfType<Engine::SceneTheme>();
    const auto* light = world.FindObjectOfType<Engine::DirectionalLight>();
    ASSERT_TRUE(camera && theme && light);
    const Engine::SkyGradient& sky = theme->Sky();

    // Top centre: sky, on the way from the horizon colour to the zenith colour and well toward the zenith
    // (the top of the view looks about 25 degrees up).
    const Engine::Color top = image.At(270, 2);
    const float dr = sky.Top.r - sky.Horizon.r, dg = sky.Top.g - sky.Horizon.g, db = sky.Top.b - sky.Horizon.b;
    // Projects the pixel onto the line from the horizon colour to the zenith colour: 0 is the
    // horizon, 1 the zenith. With a black horizon, a zenith of (0.2, 0.4, 0.8) and a pixel of
    // (0.1, 0.2, 0.4), this is 0.42 / 0.84 = 0.5. Equal sky colours would divide zero by zero, and
    // the checks on t would then fail.
    const float t = ((top.r - sky.Horizon.r) * dr + (top.g - sky.Horizon.g) * dg + (top.b - sky.Horizon.b) * db) /
                    (dr * dr + dg * dg + db * db);
    EXPECT_GT(t, 0.3f) << "top pixel " << top.r << " " << top.g << " " << top.b;
    EXPECT_LT(t, 1.0f);
    // The projection alone would also give a t for a colour far off the line, so the pixel must
    // lie close to the blend at that t as well.
    EXPECT_LT(ChannelDistance(top, Engine::Color::Lerp(sky.Horizon, sky.Top, t)), 3 / 255.0f);

    // Bottom centre: the road straight below, close enough for no fog, lit by ambient plus the sun.
    const Engine::Ray down = camera->ScreenPointToRay(Engine::Vector2{270.5f, 5.5f});
    // Solves Origin.y + distance * Direction.y = 0 for the ground plane: from a height of 2 with a
    // Direction.y of -0.5 the ray travels 4.
    const float distance = -down.Origin.y / down.Direction.y;
    // The expected colour below has no fog term, so it only holds for a point nearer than the
    // start of the fog.
    ASSERT_LT(distance, sky.FogStart);
    const Engine::MeshRenderer* road = world.ActiveScene().Find("CityStreet/Street/Road")->GetComponent<Engine::MeshRenderer>();
    // Direction is the way the light travels, so it is negated before the dot product with the
    // road's upward normal. A Direction.y of -0.8 at intensity 0.5 gives 0.4; a sun below the
    // horizon is clamped to 0.
    const float sun = std::max(0.0f, Engine::Vector3::Dot(Engine::Vector3::Up(), -light->Direction())) * light->Intensity();
    const Engine::Color& albedo = road->GetMaterial().GetColor();
    const Engine::Color lit{albedo.r * (light->AmbientColor().r + light->LightColor().r * sun),
                            albedo.g * (light->AmbientColor().g + light->LightColor().g * sun),
                            albedo.b * (light->AmbientColor().b + light->LightColor().b * sun), 1};
    // Row 954 from the top is the same pixel as the ray's y of 5.5 from the bottom: 960 - 1 - 5 =
    // 954.
    const Engine::Color ground = image.At(270, 954);
    EXPECT_LT(ChannelDistance(ground, lit), 4 / 255.0f)
        << "ground " << ground.r * 255 << " " << ground.g * 255 << " " << ground.b * 255 << ", expected " << lit.r * 255
        << " " << lit.g * 255 << " " << lit.b * 255;

    // One instanced draw per distinct mesh plus the sky, whatever the number of meshes: the street, the
    // player's hand and the riflemen share a handful of primitive meshes.
    const Engine::RenderStats& stats = renderer.LastStats();
    EXPECT_GE(stats.Items, 15u);
    EXPECT_LE(stats.DrawCalls, 16) << stats.Items << " items";
    // The draws must stay under half the items: 15 items allow at most 7 draws. From 33 items on,
    // the limit of 16 above is the tighter one.
    EXPECT_LT(static_cast<size_t>(stats.DrawCalls) * 2, stats.Items) << "meshes are not batched";
}

TEST_F(WindowRenderTest, TheWindowedRunSavesTheScreenshotAtTheGivenTimeAndExits) {
    App::Options options = GameOptions(_folder);
    options.Size = std::pair{360, 640};
    options.ScreenshotAt = 0.25;
    options.ScreenshotPath = (_folder / "shot.png").string();
    // No script or frame count is set here, so the run has to end by itself once the screenshot is
    // due.
    const int code = App::WindowRun(options, std::chrono::steady_clock::now()).Run();
    EXPECT_EQ(code, 0);
    const Image image = Image::Load(options.ScreenshotPath);
    ASSERT_EQ(image.Width, 360) << "--size sets the window and the picture";
    ASSERT_EQ(image.Height, 640);
    const Engine::Color top = image.At(180, 1), bottom = image.At(180, 636);
    EXPECT_GT(top.b, top.r + 0.1f) << "sky blue at the top";
    EXPECT_LT(std::abs(bottom.r - bottom.b), 0.15f) << "grey road at the bottom";
}

TEST_F(WindowRenderTest, AtAPhonesPixelDensityTheMenuAndTheHudFindRoomForEveryGlyph) {
    // A 1170 x 2532 screen (a phone at three device pixels a point) asks for the largest text sizes.
    App::Options options = GameOptions(_folder);
    options.Size = std::pair{1170, 2532};
    options.Level = 12;
    options.ScriptFile = (_folder / "script.txt").string();
    // The stream is a temporary that is closed at the end of this statement, so the whole script
    // is on disk before the run below opens it. The wait comes before the click, and the 20 frames
    // after it give the next view time to draw its text.
    std::ofstream(options.ScriptFile) << "{\"cmd\":\"wait\",\"seconds\":1.5}\n"
                                         "{\"cmd\":\"click\",\"view\":\"Main\",\"element\":\"_tapToStartButton\"}\n"
                                         "{\"cmd\":\"step\",\"frames\":20}\n"
                                         "{\"cmd\":\"quit\"}\n";
    // Drops lines logged by earlier tests in the same process, which the search below would
    // otherwise pick up.
    Engine::Log::Clear();
    EXPECT_EQ(App::WindowRun(options, std::chrono::steady_clock::now()).Run(), 0);
    for (const std::string& line : Engine::Log::RecentDiagnostics(50))
        EXPECT_EQ(line.find("no room left"), std::string::npos) << line;
}

TEST_F(WindowRenderTest, HighlightOutlinesAMeshAndTheHookBlinkLightsIt) {
    OpenWindow();
    Engine::GlRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Initialize(error)) << error;
    Engine::World world;
    world.GetSystem<Engine::RenderSystem>().SetRenderer(&renderer);
    auto* camera = BlackCamera(world.ActiveScene().CreateNode("Eye"));
    Engine::Node* crate = world.ActiveScene().CreateNode("Crate");
    crate->SetPosition({0, 0, 5});
    auto* mesh = crate->AddComponent<Engine::MeshRenderer>();
    mesh->GetMaterial().SetColor(Engine::Color::FromRgba8(40, 90, 200));

    // Both lambdas share this buffer and its size by reference, so pixel reads whatever the latest
    // draw left here, and a colour to be compared later must be copied out before the next draw.
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    auto pixel = [&](const Engine::Vector3& screen) {
        // Screen y counts from the bottom; the read-back rows from the top.
        const int x = static_cast<int>(screen.x), row = height - 1 - static_cast<int>(screen.y);
        const uint8_t* p = &rgba[(static_cast<size_t>(row) * width + x) * 4];
        return Engine::Color::FromRgba8(p[0], p[1], p[2]);
    };
    auto draw = [&] {
        world.Frame(1.0f / 60);
        // A fatal assertion inside a lambda leaves only the lambda; the test itself carries on
        // after a failed read.
        ASSERT_TRUE(renderer.ReadPixels(rgba, width, height));
    };
    // Just outside the front face's right edge (the face is at z = 4.5, half a unit wide).
    const Engine::Vector3 centre = camera->WorldToScreenPoint({0, 0, 4.5f});
    const Engine::Vector3 edge = camera->WorldToScreenPoint({0.5f, 0, 4.5f});
    // One and a half pixels to the right of the edge lies off the mesh but still within the
    // outline, so this point is background until the highlight is on.
    const Engine::Vector3 outside{edge.x + 1.5f, edge.y, 0};

    draw();
    const Engine::Color plain = pixel(centre);
    EXPECT_EQ(pixel(outside), Engine::Color::Black());
    EXPECT_EQ(renderer.LastStats().DrawCalls, 1) << "no sky pass with a solid background";

    mesh->GetMaterial().SetFloat(Engine::Material::Highlight, 1);
    draw();
    const Engine::Color rim = pixel(outside);
    EXPECT_GT(rim.r, 0.9f);
    EXPECT_GT(rim.g, 0.75f);
    EXPECT_LT(rim.b, 0.4f) << "the outline is warm yellow";
    EXPECT_EQ(renderer.LastStats().DrawCalls, 2) << "one more draw for the outlines";

    // The highlight is switched off first so that the change in the centre pixel comes from
    // Fresnel alone.
    mesh->GetMaterial().SetFloat(Engine::Material::Highlight, 0);
    mesh->GetMaterial().SetFloat(Engine::Material::Fresnel, 1);
    draw();
    const Engine::Color blink = pixel(centre);
    EXPECT_GT(blink.r, plain.r + 0.2f) << "the blink whitens the mesh";
    EXPECT_GT(blink.g, plain.g + 0.2f);

    mesh->GetMaterial().SetFloat(Engine::Material::Fresnel, 0);
    // The multiplier removes red and green and leaves blue at 200 / 255 * 20 / 255, about 0.06
    // before any lighting, which fits under the limit of 0.1 for the sum of the channels.
    mesh->GetMaterial().SetColor(Engine::Material::ColorMultiply, Engine::Color{0, 0, 20 / 255.0f, 1});
    draw();
    const Engine::Color wreck = pixel(centre);
    EXPECT_LT(wreck.r + wreck.g + wreck.b, 0.1f) << "the wreck turns almost black";
}

TEST_F(WindowRenderTest, TheRimLightBrightensTheSilhouetteOfMeshesThatTakeIt) {
    OpenWindow();
    Engine::GlRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Initialize(error)) << error;
    Engine::World world;
    world.GetSystem<Engine::RenderSystem>().SetRenderer(&renderer);
    auto* camera = BlackCamera(world.ActiveScene().CreateNode("Eye"));
    Engine::Node* sun = world.ActiveScene().CreateNode("Sun");
    sun->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Engine::DirectionalLight>();
    Engine::Node* node = world.ActiveScene().CreateNode("Character");
    node->SetPosition({0, 0, 5});
    auto* ball = node->AddComponent<Engine::MeshRenderer>();
    ball->SetShape(Engine::PrimitiveShape::Sphere);
    ball->GetMaterial().SetColor(Engine::Color::FromRgba8(200, 60, 60));

    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // Takes a point in the world, finds its pixel in the last frame read and returns the blue
    // byte, the one at offset 2. The ball is mostly red, so a cool glow shows up clearly in blue.
    auto blue = [&](const Engine::Vector3& point) {
        const Engine::Vector3 screen = camera->WorldToScreenPoint(point);
        const int x = static_cast<int>(screen.x), row = height - 1 - static_cast<int>(screen.y);
        return static_cast<int>(rgba[(static_cast<size_t>(row) * width + x) * 4 + 2]);
    };
    // Near the lower silhouette, where the faces turn away from the eye, and the middle, which faces it.
    const Engine::Vector3 rim{0, -0.46f, 5}, middle{0, 0, 4.5f};
    int plainRim = 0, plainMiddle = 0;
    // Weight 0 has to come first: that pass only records the two plain values, and the pass with
    // weight 1 is measured against them.
    for (const float weight : {0.0f, 1.0f}) {
        ball->GetMaterial().SetFloat(Engine::Material::RimLight, weight);
        world.Frame(1.0f / 60);
        ASSERT_TRUE(renderer.ReadPixels(rgba, width, height));
        if (weight == 0) {
            plainRim = blue(rim);
            plainMiddle = blue(middle);
            continue;
        }
        EXPECT_GT(blue(rim), plainRim + 30) << "a character's rim glows cool";
        // The middle may gain at most 3 steps of 255, while the rim must gain more than 30, so a
        // light that brightened the whole ball evenly would fail one of the two checks.
        EXPECT_LT(blue(middle), plainMiddle + 4) << "faces toward the eye barely change";
    }
}

}  // namespace
}  // namespace Testing
