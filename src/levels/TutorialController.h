// TutorialController.h -- the play scene's tutorial banner: one pulsing, upper-case message at a time.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine::UI {
class RectTransform;
class Text;
}  // namespace Engine::UI

namespace Game::Tutorial {

class TutorialPointer;

/// On the banner's node in the screen layout, bound by the play scene's installer. Nothing here
/// decides when to speak: Level1Tutorial calls ShowMessage and hides the node when the level ends.
/// The layout keeps the node at scale 0 until the first message, so levels without a tutorial never
/// show it, and Clear puts it back there once the player has done what it asked. The banner may have a
/// pointer hand (`_pointer`, a node of its own beside it) that acts the gesture out.
class TutorialController : public Engine::Component {
public:
    /// The node's scale when a message appears, and where every pulse starts from.
    static constexpr float MessageScale = 0.85f;
    /// The far end of the pulse; the banner breathes between the two scales.
    static constexpr float PulseScale = 0.95f;
    /// Seconds of one direction of the pulse.
    static constexpr float PulseHalfPeriod = 0.4f;

    /// Replaces the banner's message: stops the running pulse, sets the node's scale to MessageScale
    /// and starts an endless back-and-forth scale tween to PulseScale, shows `message` upper-cased
    /// (rich-text tags kept as they are, bold when the text element reads tags) and rebuilds `_layout`
    /// at once so the panel fits the new text. Does not activate the node: a hidden banner stays hidden.
    void ShowMessage(std::string_view message);

    /// The step the message asked for is done: the pulse stops, the banner shrinks to scale 0 and the
    /// pointer hand goes away, until the next message.
    void Clear();
    /// The hand that acts the message out, or null when the layout has none.
    TutorialPointer* Pointer() const { return _pointer; }

    /// The running pulse; no tween before the first message.
    const Engine::Tween& ScaleAnim() const { return _scaleAnim; }

    /// "_messageText", "_layout", "_pointer".
    void VisitFields(Engine::FieldVisitor& visitor) override;

    /// `message` with its letters upper-cased (ASCII and the accented Latin-1 letters), the text
    /// inside rich-text tags ("<b>", "<color=#ff0000>") left alone so the tags keep working.
    static std::string ToUpperKeepingTags(std::string_view message);

private:
    Engine::UI::Text* _messageText = nullptr;
    TutorialPointer* _pointer = nullptr;
    Engine::UI::RectTransform* _layout = nullptr;
    Engine::Tween _scaleAnim;
};

}  // namespace Game::Tutorial
