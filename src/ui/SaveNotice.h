// SaveNotice.h -- tells the player, on screen, that their progress could not be saved, and why.
#pragma once

#include <cstddef>
#include <string>

#include "engine/scene/Component.h"

namespace Engine::UI {
class Text;
}

namespace Game::UI::Models {

/// Shows `message` in `text`, wrapped to the width of `panel` less `padding` on each side, and shows the
/// panel. For messages whose length is not authored (an error naming a file).
void ShowWrappedNotice(Engine::Node& panel, Engine::UI::Text& text, const std::string& message, float padding);

/// Watches the save store: while a write has failed and its changes are still unsaved, the panel shows
/// "Progress could not be saved: <reason>"; the next write that works hides it. A frame without a
/// change costs two comparisons.
class SaveNotice : public Engine::Component {
public:
    static constexpr const char* Heading = "Progress could not be saved: ";
    static constexpr float Padding = 32;

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void Update() override;

private:
    void Refresh();

    Engine::Node* _panel = nullptr;
    Engine::UI::Text* _text = nullptr;
    size_t _shownFailures = 0;
    bool _shown = false;
};

}  // namespace Game::UI::Models
