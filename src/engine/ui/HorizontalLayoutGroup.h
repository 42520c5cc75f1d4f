// HorizontalLayoutGroup.h -- lays the children out in a row, left to right.
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace Engine::UI {

class HorizontalLayoutGroup final : public LayoutGroup {
public:
    bool IsVertical() const override { return false; }
};

}  // namespace Engine::UI
