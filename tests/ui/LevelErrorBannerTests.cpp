// LevelErrorBannerTests.cpp -- the banner of a level that cannot be loaded, on the shipped layout:
// the whole message, file name included, is on screen, at the usual window size and on a narrow one.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/Session.h"
#include "engine/render/Camera.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Rectangle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/ShippedSession.h"

namespace {

bool Inside(const Engine::UI::Rectangle& outer, const Engine::UI::Rectangle& inner) {
    return outer.Contains(inner.Min()) && outer.Contains(inner.Max());
}

// The screen size the command line's --size sets, put back when the test ends however it ends.
struct ScreenSizeScope {
    ScreenSizeScope(int width, int height) { Engine::Camera::SetScreenSize(width, height); }
    ~ScreenSizeScope() {
        Engine::Camera::SetScreenSize(Engine::Camera::DefaultScreenWidth, Engine::Camera::DefaultScreenHeight);
    }
};

// Level 40 has no level file yet.
TEST(LevelErrorBanner, ShowsTheWholeMessageInsideTheScreen) {
    Engine::Log::SetEcho(false);
    const std::filesystem::path folder = Testing::FreshTestFolder("grapnel-level-error");
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{360, 1280}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        App::Options options = Testing::ShippedDataOptions(folder, 1, 40);
        const ScreenSizeScope size(width, height);
        std::string error;
        std::unique_ptr<App::Session> session = App::Session::Start(options, error);
        ASSERT_TRUE(session) << error;
        for (int i = 0; i < 2; ++i) session->World().Frame(1.0f / 60);

        const Engine::Scene& scene = session->World().ActiveScene();
        Engine::Node* panel = scene.Find("Canvas/LevelError/Panel");
        ASSERT_TRUE(panel && panel->ActiveInHierarchy());
        const Engine::UI::Rectangle screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
        const Engine::UI::Rectangle panelRect = panel->GetComponent<Engine::UI::RectTransform>()->ScreenRect();
        EXPECT_TRUE(Inside(screen, panelRect)) << "the panel is on screen: " << panelRect.Min().x << ","
                                               << panelRect.Min().y << " " << panelRect.Max().x << ","
                                               << panelRect.Max().y;

        std::string shown;
        for (const char* name : {"Message", "Detail"}) {
            Engine::Node* node = panel->Find(name);
            ASSERT_NE(node, nullptr) << name;
            const auto* text = node->GetComponent<Engine::UI::Text>();
            const auto* rect = node->GetComponent<Engine::UI::RectTransform>();
            EXPECT_TRUE(Inside(panelRect, rect->ScreenRect())) << name << " lies in the panel";
            EXPECT_LE(text->PreferredWidth(), rect->Size().x) << name << " is no wider than its rectangle";
            EXPECT_LE(text->PreferredHeight(), rect->Size().y + 0.5f) << name << " is no taller than its rectangle";
            shown += text->PlainText() + "\n";
        }
        // Lines may break at spaces and inside the file name: compare without either.
        std::erase_if(shown, [](char c) { return c == '\n' || c == ' '; });
        EXPECT_NE(shown.find("Thislevelcouldnotbeloaded."), std::string::npos) << shown;
        EXPECT_NE(shown.find("(levels/Level_39.json)"), std::string::npos) << shown;
        session.reset();
        std::filesystem::remove_all(folder);
    }
}

}  // namespace
