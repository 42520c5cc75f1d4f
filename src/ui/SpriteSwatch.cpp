// SpriteSwatch.cpp -- copying a swatch's sprite, colour and size onto an image.
#include "ui/SpriteSwatch.h"

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Helpers::UI {

// Copies the look in two steps: sprite and colour land first, so a node without a RectTransform on
// either side only costs the size.
void SpriteSwatch::Apply(Engine::UI::Image& target, const Engine::UI::Image* swatch, bool nativeSize) {
    if (!swatch) return;
    target.SetSprite(swatch->Sprite());
    target.SetColor(swatch->GetColor());
    if (!nativeSize) return;
    const auto* from = swatch->GetNode().GetComponent<Engine::UI::RectTransform>();
    auto* to = target.GetNode().GetComponent<Engine::UI::RectTransform>();
    if (!from || !to) return;
    const Engine::Vector2 size = from->Size();
    // Each axis is set on its own, so a 120 by 80 swatch makes the target 120 by 80.
    to->SetSizeWithCurrentAnchors(Engine::UI::RectTransform::Axis::Horizontal, size.x);
    to->SetSizeWithCurrentAnchors(Engine::UI::RectTransform::Axis::Vertical, size.y);
}

}  // namespace Helpers::UI
