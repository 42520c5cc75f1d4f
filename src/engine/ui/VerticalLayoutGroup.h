// VerticalLayoutGroup.h -- lays the children out in a column, top to bottom.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace Engine::UI {

class VerticalLayoutGroup final : public LayoutGroup {
public:
    bool IsVertical() const override { return true; }
};

}  // namespace Engine::UI
