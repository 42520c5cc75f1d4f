// SceneLoadNotice.h -- tells the player, on screen, that the next scene could not be loaded.
#pragma once

#include <cstddef>

#include "engine/scene/Component.h"

namespace Engine::UI {
class Text;
}

namespace Game::UI::Models {

/// A scene that does not load leaves the current one in place (the empty boot scene at start-up): this
/// panel then shows "This scene could not be loaded." with the loader's error, as a broken level shows
/// its own, instead of a still screen.
class SceneLoadNotice : public Engine::Component {
public:
    static constexpr const char* Heading = "This scene could not be loaded.\n";
    static constexpr float Padding = 32;

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Node* _panel = nullptr;
    Engine::UI::Text* _text = nullptr;
    size_t _shownFailures = 0;
};

}  // namespace Game::UI::Models
