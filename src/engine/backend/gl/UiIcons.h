// UiIcons.h -- the UI's vector icons, rasterised at start-up as distance fields into the atlas image.
#pragma once

#include <cstdint>

#include "engine/ui/Image.h"

namespace Engine {

/// Each icon is a shape made of circles, boxes and polygons in a unit square ([-1, 1] on both axes,
/// y up), stored as a signed distance field in one square cell of the shared 8-bit atlas: 0.5 on the
/// outline, rising inside, falling outside over `Spread` cell pixels. The UI shader turns the field
/// into a crisp edge at any size, and into an outline by moving the edge outwards; one texture and one
/// draw call still hold the whole UI. A cell spans `Extent` times the icon's square, so that the field
/// and an outline have room around the shape.
class UiIcons {
public:
    static constexpr int CellPixels = 128;
    /// Distance in cell pixels from the outline to where the field reaches 0 (outside) or 1 (inside).
    static constexpr float Spread = 16;
    /// The cell's side over the icon's side.
    static constexpr float Extent = 1.3f;
    static constexpr int Count = 8;  // every UI::Icon but None

    UiIcons() = delete;

    /// Rasterises every icon into one row of cells starting at pixel row `top` of the 8-bit image of
    /// `width` x `height` pixels (row 0 at the top); false when the row does not fit.
    static bool Rasterise(uint8_t* image, int width, int height, int top);

    /// The texture coordinates of `icon`'s cell after Rasterise with the same image size and row
    /// (u0, v0 the top-left corner); false for None.
    static bool Cell(UI::Icon icon, int width, int height, int top, float& u0, float& v0, float& u1, float& v1);

    /// The signed distance from `x`, `y` (icon units) to `icon`'s outline, negative inside.
    static float Distance(UI::Icon icon, float x, float y);
};

}  // namespace Engine
