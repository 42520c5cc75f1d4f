// Rectangle.h -- an axis-aligned rectangle of the UI: position of its bottom-left corner and its size.
#pragma once

#include "engine/math/Vector2.h"

namespace Engine::UI {

/// A plain value. `x`, `y` is the bottom-left corner (y up); width and height are never negative
/// when the rectangle comes from the UI code.
struct Rectangle {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    /// The rectangle spanning two corners given in any order.
    static constexpr Rectangle FromCorners(Vector2 a, Vector2 b) {
        const float minX = a.x < b.x ? a.x : b.x;
        const float minY = a.y < b.y ? a.y : b.y;
        const float maxX = a.x < b.x ? b.x : a.x;
        const float maxY = a.y < b.y ? b.y : a.y;
        return {minX, minY, maxX - minX, maxY - minY};
    }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    /// Edges count as inside; a rectangle with a side of zero contains nothing, so an element scaled
    /// to nothing is never hit.
    constexpr bool Contains(Vector2 point) const {
        return width > 0 && height > 0 && point.x >= x && point.x <= x + width && point.y >= y &&
               point.y <= y + height;
    }

    friend constexpr bool operator==(const Rectangle& a, const Rectangle& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

}  // namespace Engine::UI
