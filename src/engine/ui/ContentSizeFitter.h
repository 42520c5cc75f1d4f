// ContentSizeFitter.h -- makes a rectangle as large as its content wants (a label, a row of items).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace Engine::UI {

enum class FitMode { Unconstrained, PreferredSize };

inline const char* const FitModeNameList[] = {"Unconstrained", "PreferredSize"};
inline const EnumNames FitModeNames{FitModeNameList, 2};

/// On each fitted axis the node's rectangle takes the node's preferred size (LayoutRebuilder): the
/// size of its layout group's content plus padding, else its Text, else its sprite, as overridden by
/// a LayoutElement. It grows around its pivot and keeps its anchors. Applied by
/// LayoutRebuilder::ForceRebuildLayoutImmediate and once when the component starts.
class ContentSizeFitter final : public Component {
public:
    FitMode HorizontalFit() const { return _horizontalFit; }
    void SetHorizontalFit(FitMode mode) { _horizontalFit = mode; }
    FitMode VerticalFit() const { return _verticalFit; }
    void SetVerticalFit(FitMode mode) { _verticalFit = mode; }

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void Start() override;

private:
    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

}  // namespace Engine::UI
