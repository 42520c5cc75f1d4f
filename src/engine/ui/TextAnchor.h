// TextAnchor.h -- the nine alignment positions shared by texts and layout groups.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/FieldVisitor.h"

namespace Engine::UI {

/// Row-major from the top-left, as data files name them ("MiddleCenter").
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

inline const char* const TextAnchorNameList[] = {"UpperLeft", "UpperCenter", "UpperRight",
                                                 "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                 "LowerLeft", "LowerCenter", "LowerRight"};
inline const EnumNames TextAnchorNames{TextAnchorNameList, 9};

/// Where the anchor sits inside a box: x 0 (left) to 1 (right), y 0 (bottom) to 1 (top).
constexpr Vector2 AnchorFraction(TextAnchor anchor) {
    const int index = static_cast<int>(anchor);
    return {(index % 3) * 0.5f, 1.0f - (index / 3) * 0.5f};
}

}  // namespace Engine::UI
