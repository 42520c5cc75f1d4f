// GlScaledTarget.h -- an off-screen colour and depth target smaller than the window, stretched onto it after the 3D frame.
#pragma once

#include <string>

#include "engine/backend/gl/GlProgram.h"

namespace Engine {

/// Needs a current GL context for its whole life. Begin binds a target of the scaled size (made or
/// resized on demand) with its viewport; Present stretches it onto the window's framebuffer with
/// linear filtering and binds that again, so what follows (the UI, a read-back) draws at full
/// resolution over it. The stretch is one full-screen triangle sampling the target's colour texture,
/// which software GL draws a little cheaper than a scaling framebuffer blit. When the target cannot
/// be made, Begin says so and the caller draws straight onto the window at full size.
class GlScaledTarget {
public:
    GlScaledTarget() = default;
    ~GlScaledTarget();
    GlScaledTarget(const GlScaledTarget&) = delete;
    GlScaledTarget& operator=(const GlScaledTarget&) = delete;

    /// Builds the stretching program; false with the reason in `error`.
    bool Initialize(std::string& error);

    /// The scaled size of a `width` x `height` window: each side rounded, at least one pixel.
    static int ScaledSide(int side, float scale);

    /// Binds the target for a window of `width` x `height` drawn at `scale`; false (nothing bound) when
    /// the context refuses it.
    bool Begin(int width, int height, float scale);
    /// The framebuffer Begin bound, for a multisampled frame to resolve into.
    unsigned Framebuffer() const { return _framebuffer; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    /// Stretches the target over the window's `windowWidth` x `windowHeight` framebuffer and binds it.
    void Present(int windowWidth, int windowHeight);

    /// Frees the target (the next Begin makes it again).
    void Release();

private:
    bool Create(int width, int height);

    bool _unavailable = false;
    int _width = 0;
    int _height = 0;
    unsigned _framebuffer = 0;
    unsigned _colour = 0;  // a texture, sampled by the stretch
    unsigned _depth = 0;
    GlProgram _stretch;
    unsigned _emptyVertexArray = 0;
};

}  // namespace Engine
