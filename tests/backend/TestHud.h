// TestHud.h -- a small heads-up display built in code: panels, bars, a radial timer, labels and a button.
#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Testing {

/// Builds UI under a root canvas in reference units (1080 x 1920, origin bottom-left of the canvas).
class UiBuilder {
public:
    explicit UiBuilder(Engine::World& world) : _world(world) {}

    Engine::UI::Canvas& Canvas(const char* name, int sortOrder = 0) {
        Engine::Node* node = _world.ActiveScene().CreateNode(name);
        auto* canvas = node->AddComponent<Engine::UI::Canvas>();
        canvas->SetSortOrder(sortOrder);
        return *canvas;
    }

    /// A node whose rectangle has its centre at `centre` and the given size.
    Engine::Node& Element(Engine::Node& parent, const char* name, Engine::Vector2 centre, Engine::Vector2 size) {
        Engine::Node* node = _world.ActiveScene().CreateNode(name, &parent);
        auto* rect = node->AddComponent<Engine::UI::RectTransform>();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetAnchoredPosition(centre);
        rect->SetSizeDelta(size);
        return *node;
    }

    Engine::UI::Image& Image(Engine::Node& parent, const char* name, Engine::Vector2 centre, Engine::Vector2 size,
                             Engine::Color color) {
        auto* image = Element(parent, name, centre, size).AddComponent<Engine::UI::Image>();
        image->SetColor(color);
        return *image;
    }

    Engine::UI::Text& Text(Engine::Node& parent, const char* name, Engine::Vector2 centre, Engine::Vector2 size,
                           const std::string& text, int fontSize, Engine::UI::TextAnchor alignment,
                           Engine::Color color = Engine::Color::White()) {
        auto* label = Element(parent, name, centre, size).AddComponent<Engine::UI::Text>();
        label->SetText(text);
        label->SetFontSize(fontSize);
        label->SetAlignment(alignment);
        label->SetColor(color);
        return *label;
    }

private:
    Engine::World& _world;
};

/// The kind of screen the game shows over play: a level banner, a health bar, a radial hook timer, a
/// score with rich text, a faded hint and a button: 8 images and 5 texts on one canvas.
inline Engine::UI::Canvas& BuildTestHud(Engine::World& world) {
    using Engine::Color;
    using Engine::UI::TextAnchor;
    UiBuilder ui(world);
    Engine::UI::Canvas& canvas = ui.Canvas("Hud");
    Engine::Node& root = canvas.GetNode();
    ui.Image(root, "Banner", {540, 1800}, {900, 150}, Color::FromRgba8(20, 24, 40, 200));
    ui.Text(root, "Title", {540, 1800}, {860, 130}, "LEVEL <b>7</b>", 80, TextAnchor::MiddleCenter);

    ui.Image(root, "HealthBack", {330, 1640}, {520, 56}, Color::FromRgba8(0, 0, 0, 150));
    auto& health = ui.Image(root, "Health", {330, 1640}, {500, 40}, Color::FromRgba8(90, 220, 90));
    health.SetType(Engine::UI::ImageType::Filled);
    health.SetFillAmount(0.7f);
    ui.Text(root, "HealthLabel", {330, 1580}, {520, 50}, "HEALTH 70%", 36, TextAnchor::MiddleLeft);

    ui.Image(root, "TimerBack", {900, 1620}, {150, 150}, Color::FromRgba8(0, 0, 0, 150));
    auto& timer = ui.Image(root, "Timer", {900, 1620}, {130, 130}, Color::FromRgba8(255, 200, 40));
    timer.SetType(Engine::UI::ImageType::Filled);
    timer.SetFillMethod(Engine::UI::FillMethod::Radial360);
    timer.SetFillOrigin(2);
    timer.SetFillAmount(0.6f);

    ui.Text(root, "Score", {540, 1480}, {1000, 90},
            "SCORE <color=#FFD23C>12 480</color>  <size=40>x3</size>", 64, TextAnchor::MiddleCenter);

    Engine::Node& hint = ui.Element(root, "Hint", {540, 420}, {1000, 100});
    hint.AddComponent<Engine::UI::CanvasGroup>()->SetAlpha(0.6f);
    ui.Image(hint, "Back", {500, 50}, {760, 90}, Color::FromRgba8(0, 0, 0, 255));
    ui.Text(hint, "Label", {500, 50}, {740, 90}, "Swipe to fling the hooked enemy", 40, TextAnchor::MiddleCenter);

    auto& button = ui.Image(root, "Button", {540, 220}, {560, 140}, Color::FromRgba8(40, 140, 255));
    button.GetNode().AddComponent<Engine::UI::Button>();
    ui.Image(button.GetNode(), "Shine", {280, 110}, {520, 30}, Color{1, 1, 1, 0.25f});
    ui.Text(button.GetNode(), "Label", {280, 70}, {540, 120}, "<b>CONTINUE</b>", 56, TextAnchor::MiddleCenter);
    return canvas;
}

}  // namespace Testing
