// UIComponents.h -- registers the UI component types under the names scene files use.
#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Engine::UI {

/// Canvas, RectTransform, CanvasGroup, Image, Text, Button, ContentSizeFitter, HorizontalLayoutGroup,
/// VerticalLayoutGroup and LayoutElement. Call once per registry.
void RegisterUIComponents(ComponentRegistry& registry);

}  // namespace Engine::UI
