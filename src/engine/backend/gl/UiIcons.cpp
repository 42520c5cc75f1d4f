// UiIcons.cpp -- the icon shapes as distance functions and their rasterisation into atlas cells.
#include "engine/backend/gl/UiIcons.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace Engine {

namespace {

struct Point {
    float X, Y;
};

constexpr float Pi = std::numbers::pi_v<float>;

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

float Circle(float x, float y, float radius) { return Length(x, y) - radius; }

/// A box centred at (cx, cy) with half sizes hx, hy.
float Box(float x, float y, float cx, float cy, float hx, float hy) {
    const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
}

/// Distance to the nearest edge, negative inside (crossing count).
float Polygon(float x, float y, std::span<const Point> points) {
    float nearest = INFINITY;
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Point a = points[j], b = points[i];
        const float ex = b.X - a.X, ey = b.Y - a.Y;
        const float wx = x - a.X, wy = y - a.Y;
        const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        nearest = std::min(nearest, Length(wx - ex * t, wy - ey * t));
        if ((a.Y > y) != (b.Y > y) && x < a.X + (y - a.Y) * ex / ey) inside = !inside;
    }
    return inside ? -nearest : nearest;
}

/// The corners of a five-pointed star, point up, with tips at radius 1 and the inner corners at `inner`.
struct StarShape {
    Point Points[10];
    explicit StarShape(float inner) {
        for (int i = 0; i < 10; ++i) {
            const float angle = Pi / 2 + static_cast<float>(i) * Pi / 5;
            const float radius = i % 2 ? inner : 1.0f;
            Points[i] = {radius * std::cos(angle), radius * std::sin(angle)};
        }
    }
};

/// A star of tip radius `outer` (the shape scaled about its centre).
float Star(float x, float y, float outer, const StarShape& shape) { return Polygon(x / outer, y / outer, shape.Points) * outer; }

float Gear(float x, float y) {
    // Eight teeth: fold the point into the sector of the nearest tooth, which lies along +x.
    constexpr float Sector = 2 * Pi / 8;
    const float angle = std::atan2(y, x);
    const float turn = -std::round(angle / Sector) * Sector;
    const float fx = x * std::cos(turn) - y * std::sin(turn), fy = x * std::sin(turn) + y * std::cos(turn);
    const float tooth = Box(fx, fy, 0.74f, 0, 0.18f, 0.15f) - 0.04f;
    const float body = std::min(Circle(x, y, 0.62f), tooth);
    return std::max(body, -Circle(x, y, 0.25f));
}

float Shirt(float x, float y) {
    static constexpr Point Outline[] = {{-0.28f, 0.82f}, {-0.88f, 0.5f}, {-0.7f, 0.06f}, {-0.5f, 0.16f},
                                        {-0.5f, -0.82f}, {0.5f, -0.82f},  {0.5f, 0.16f},  {0.7f, 0.06f},
                                        {0.88f, 0.5f},   {0.28f, 0.82f}};
    const float body = Polygon(x, y, Outline) - 0.05f;
    return std::max(body, -Circle(x, y - 0.9f, 0.3f));
}

/// A horseshoe opening downwards: a half ring above y = 0.1 and two legs below it.
float Magnet(float x, float y) {
    const float ring = std::max(std::fabs(Length(x, y - 0.1f) - 0.54f) - 0.22f, 0.1f - y);
    const float legs = std::min(Box(x, y, -0.54f, -0.32f, 0.22f, 0.42f), Box(x, y, 0.54f, -0.32f, 0.22f, 0.42f));
    return std::min(ring, legs);
}

float MagnetTips(float x, float y) {
    return std::min(Box(x, y, -0.54f, -0.6f, 0.22f, 0.14f), Box(x, y, 0.54f, -0.6f, 0.22f, 0.14f));
}

float Play(float x, float y) {
    static constexpr Point Triangle[] = {{-0.42f, 0.68f}, {-0.42f, -0.68f}, {0.72f, 0}};
    return Polygon(x, y, Triangle) - 0.1f;
}

/// A ring with a star inside: the face of a coin.
float CoinMark(float x, float y) {
    const float ring = std::fabs(Circle(x, y, 0.68f)) - 0.06f;
    static const StarShape Face(0.2f / 0.44f);
    return std::min(ring, Star(x, y, 0.44f, Face));
}

}  // namespace

float UiIcons::Distance(UI::Icon icon, float x, float y) {
    switch (icon) {
        case UI::Icon::Coin: return Circle(x, y, 0.92f);
        case UI::Icon::CoinMark: return CoinMark(x, y);
        case UI::Icon::Gear: return Gear(x, y);
        case UI::Icon::Shirt: return Shirt(x, y);
        case UI::Icon::Magnet: return Magnet(x, y);
        case UI::Icon::MagnetTips: return MagnetTips(x, y);
        case UI::Icon::Play: return Play(x, y);
        case UI::Icon::Star: {
            static const StarShape Shape(0.42f / 0.95f);
            return Star(x, y, 0.95f, Shape);
        }
        case UI::Icon::None: break;
    }
    return INFINITY;
}

bool UiIcons::Rasterise(uint8_t* image, int width, int height, int top) {
    if (top < 0 || top + CellPixels > height || Count * CellPixels > width) return false;
    // Cell pixels per icon unit: the cell spans Extent icon squares of 2 units.
    constexpr float PixelsPerUnit = CellPixels / (2 * Extent);
    for (int index = 0; index < Count; ++index) {
        const auto icon = static_cast<UI::Icon>(index + 1);
        for (int row = 0; row < CellPixels; ++row)
            for (int column = 0; column < CellPixels; ++column) {
                const float x = ((static_cast<float>(column) + 0.5f) / CellPixels * 2 - 1) * Extent;
                const float y = (1 - (static_cast<float>(row) + 0.5f) / CellPixels * 2) * Extent;
                const float pixels = Distance(icon, x, y) * PixelsPerUnit;
                const float value = std::clamp(0.5f - pixels / (2 * Spread), 0.0f, 1.0f);
                image[static_cast<size_t>(top + row) * static_cast<size_t>(width) + static_cast<size_t>(index * CellPixels + column)] =
                    static_cast<uint8_t>(std::lround(value * 255));
            }
    }
    return true;
}

bool UiIcons::Cell(UI::Icon icon, int width, int height, int top, float& u0, float& v0, float& u1, float& v1) {
    const int index = static_cast<int>(icon) - 1;
    if (index < 0 || index >= Count) return false;
    // Half a texel in from the cell's sides, so that filtering never reads the neighbouring cell.
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    u0 = (static_cast<float>(index * CellPixels) + 0.5f) / w;
    u1 = (static_cast<float>((index + 1) * CellPixels) - 0.5f) / w;
    v0 = (static_cast<float>(top) + 0.5f) / h;
    v1 = (static_cast<float>(top + CellPixels) - 0.5f) / h;
    return true;
}

}  // namespace Engine
