// TutorialController.cpp -- showing a tutorial message: pulse, upper case, layout.
#include "levels/TutorialController.h"

#include "engine/math/Vector3.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "levels/TutorialPointer.h"

namespace Game::Tutorial {

namespace {

/// Where the tag opening at `open` ends ('>'), or npos when this '<' starts no tag: a tag holds no
/// space and no other '<' ("a < b" stays text and is upper-cased).
size_t TagEnd(std::string_view text, size_t open) {
    for (size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '>') return i > open + 1 ? i : std::string_view::npos;
        if (c == '<' || c == ' ' || c == '\n' || c == '\t') return std::string_view::npos;
    }
    return std::string_view::npos;
}

}  // namespace

std::string TutorialController::ToUpperKeepingTags(std::string_view message) {
    std::string upper;
    upper.reserve(message.size());
    for (size_t i = 0; i < message.size(); ++i) {
        const char c = message[i];
        if (c == '<') {
            if (const size_t end = TagEnd(message, i); end != std::string_view::npos) {
                upper.append(message.substr(i, end - i + 1));
                i = end;
                continue;
            }
        }
        if (c >= 'a' && c <= 'z') {
            upper.push_back(static_cast<char>(c - 'a' + 'A'));
            continue;
        }
        // UTF-8 U+00E0..U+00FE (à..þ, not ÷) have their capitals 0x20 lower, in the same lead byte.
        const auto next = i + 1 < message.size() ? static_cast<unsigned char>(message[i + 1]) : 0u;
        if (static_cast<unsigned char>(c) == 0xC3 && next >= 0xA0 && next <= 0xBE && next != 0xB7) {
            upper.push_back(c);
            upper.push_back(static_cast<char>(next - 0x20));
            ++i;
            continue;
        }
        upper.push_back(c);
    }
    return upper;
}

void TutorialController::ShowMessage(std::string_view message) {
    _scaleAnim.Kill();
    Engine::Node& node = GetNode();
    node.SetLocalScale(Engine::Vector3{MessageScale, MessageScale, MessageScale});
    _scaleAnim = Engine::DOScale(node, PulseScale, PulseHalfPeriod).SetLoops(-1, Engine::LoopType::Yoyo);

    if (_messageText) {
        std::string upper = ToUpperKeepingTags(message);
        // The banner's words are bold; the element lays out and draws the tag's runs bold.
        _messageText->SetText(_messageText->RichTextEnabled() ? "<b>" + upper + "</b>" : std::move(upper));
    }
    if (_layout) Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*_layout);
}

void TutorialController::Clear() {
    _scaleAnim.Kill();
    GetNode().SetLocalScale(Engine::Vector3::Zero());
    if (_pointer) _pointer->Hide();
}

void TutorialController::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Reference(visitor, "_messageText", _messageText);
    Engine::Fields::Reference(visitor, "_layout", _layout);
    Engine::Fields::Reference(visitor, "_pointer", _pointer);
}

}  // namespace Game::Tutorial
