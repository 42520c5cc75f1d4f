// GlMultisampleTarget.h -- an off-screen multisampled colour and depth target the 3D frame is drawn into, resolved onto the window.
#pragma once

namespace Engine {

/// Needs a current GL context for its whole life. Begin binds the target (made or resized to the frame's
/// size on demand); Resolve averages its samples onto the window's framebuffer and binds that again, so
/// what follows (the UI, a read-back) works on the plain window image. When the context offers no
/// multisampling, or the target cannot be made, Begin returns false and the caller draws straight onto
/// the window: anti-aliasing is then simply off.
class GlMultisampleTarget {
public:
    GlMultisampleTarget() = default;
    ~GlMultisampleTarget();
    GlMultisampleTarget(const GlMultisampleTarget&) = delete;
    GlMultisampleTarget& operator=(const GlMultisampleTarget&) = delete;

    /// Samples per pixel wanted; 0 or 1 switches multisampling off. More than the context allows is
    /// clamped to its maximum. Takes effect at the next Begin.
    void Request(int samples);
    /// Samples per pixel of the target in use; 0 while frames are drawn straight onto the window.
    int Samples() const { return _framebuffer ? _samples : 0; }

    /// Binds the target for a frame of `width` x `height` pixels; false (window framebuffer bound) when
    /// multisampling is off or unavailable.
    bool Begin(int width, int height);
    /// Copies the averaged samples onto `destination` (the window's framebuffer by default, or a
    /// target of the same size) and binds it. Only after a true Begin.
    void Resolve(unsigned destination = 0);

private:
    /// (Re)creates the renderbuffers for the size and sample count; false when the driver refuses them.
    bool Create(int width, int height);
    void Release();

    int _requested = 4;
    int _samples = 0;
    int _width = 0;
    int _height = 0;
    /// Set once the context has said no (no samples, an incomplete target or a failed resolve): no retry.
    bool _unavailable = false;
    unsigned _framebuffer = 0;
    unsigned _colour = 0;
    unsigned _depth = 0;
};

}  // namespace Engine
