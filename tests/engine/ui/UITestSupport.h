// UITestSupport.h -- a world with the UI types registered, UI trees from inline JSON, and rect checks.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Rectangle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSizes.h"
#include "engine/ui/UIComponents.h"

namespace Engine::UI {

inline std::ostream& operator<<(std::ostream& out, const Rectangle& rect) {
    return out << "(x " << rect.x << ", y " << rect.y << ", w " << rect.width << ", h " << rect.height << ')';
}

}  // namespace Engine::UI

namespace Engine::UI::Testing {

inline ::testing::AssertionResult RectNear(const Rectangle& actual, const Rectangle& expected, float tolerance = 1e-3f) {
    const float errors[] = {actual.x - expected.x, actual.y - expected.y, actual.width - expected.width,
                            actual.height - expected.height};
    for (float error : errors)
        if (error > tolerance || error < -tolerance)
            return ::testing::AssertionFailure() << actual << " expected " << expected;
    return ::testing::AssertionSuccess();
}

/// Writes every pointer event it receives as "<tag>.<event>" into a shared list.
class PointerRecorder final : public Component,
                              public IPointerDownHandler,
                              public IPointerUpHandler,
                              public IPointerClickHandler,
                              public IDragHandler {
public:
    PointerRecorder() = default;
    PointerRecorder(std::vector<std::string>* journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}

    PointerEventData Last;

    void OnPointerDown(PointerEventData& data) override { Note("down", data); }
    void OnPointerUp(PointerEventData& data) override { Note("up", data); }
    void OnPointerClick(PointerEventData& data) override { Note("click", data); }
    void OnBeginDrag(PointerEventData& data) override { Note("begin", data); }
    void OnDrag(PointerEventData& data) override { Note("drag", data); }
    void OnEndDrag(PointerEventData& data) override { Note("end", data); }

private:
    void Note(const char* what, const PointerEventData& data) {
        Last = data;
        if (_journal) _journal->push_back(_tag + "." + what);
    }

    std::vector<std::string>* _journal = nullptr;
    std::string _tag;
};

/// Only presses, the way a tap area listens.
class PressListener final : public Component, public IPointerDownHandler {
public:
    int Presses = 0;
    void OnPointerDown(PointerEventData&) override { ++Presses; }
};

/// One world per test with the UI registered; trees are built from JSON and adopted into the live
/// active scene, so their lifecycle (Awake, OnEnable) has run when Build returns.
class UITest : public ::testing::Test {
protected:
    UITest() : _resources(std::filesystem::temp_directory_path()), _loader(_registry, _resources) {
        RegisterUIComponents(_registry);
        Log::SetEcho(false);
        SpriteSizes::Clear();
    }
    ~UITest() override { SpriteSizes::Clear(); }

    /// A node tree from JSON text; fails the test (and returns nullptr) when it does not load.
    Node* Build(const std::string& jsonText) {
        std::string error;
        std::unique_ptr<Node> root = _loader.BuildNodeFromJson(nlohmann::json::parse(jsonText), "inline", error);
        EXPECT_TRUE(root) << error;
        if (!root) return nullptr;
        return _world.ActiveScene().AdoptRoot(std::move(root));
    }

    /// A canvas root node "Canvas" built in code, with the screen set through the event system.
    Canvas& MakeCanvas(float screenWidth = 1080, float screenHeight = 1920, const char* name = "Canvas") {
        Node* node = _world.ActiveScene().CreateNode(name);
        auto* canvas = node->AddComponent<Canvas>();
        Events().SetScreenSize(screenWidth, screenHeight);
        return *canvas;
    }

    /// A child element with a rectangle; anchors, pivot, position and size in reference units.
    RectTransform& MakeRect(Node& parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                            Vector2 anchoredPosition, Vector2 sizeDelta) {
        Node* node = _world.ActiveScene().CreateNode(name, &parent);
        auto* rect = node->AddComponent<RectTransform>();
        rect->SetAnchors(anchorMin, anchorMax);
        rect->SetPivot(pivot);
        rect->SetAnchoredPosition(anchoredPosition);
        rect->SetSizeDelta(sizeDelta);
        return *rect;
    }

    EventSystem& Events() { return _world.GetSystem<EventSystem>(); }

    /// Press and release at the same point.
    void Tap(Vector2 point) {
        Events().PointerDown(point);
        Events().PointerUp(point);
    }

    World _world;
    ComponentRegistry _registry;
    Resources _resources;
    SceneLoader _loader;
};

}  // namespace Engine::UI::Testing
