// LayoutElement.h -- overrides what layout groups and size fitters take as an element's size.
#pragma once

#include "engine/scene/Component.h"

namespace Engine::UI {

/// Preferred sizes below 0 are "not set" (the content decides). `ignoreLayout` takes the element out
/// of its parent's layout group: the group neither counts nor moves it.
class LayoutElement final : public Component {
public:
    bool IgnoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool ignoreLayout) { _ignoreLayout = ignoreLayout; }
    float PreferredWidth() const { return _preferredWidth; }
    void SetPreferredWidth(float width) { _preferredWidth = width; }
    float PreferredHeight() const { return _preferredHeight; }
    void SetPreferredHeight(float height) { _preferredHeight = height; }

    void VisitFields(FieldVisitor& visitor) override;

private:
    bool _ignoreLayout = false;
    float _preferredWidth = -1;
    float _preferredHeight = -1;
};

}  // namespace Engine::UI
