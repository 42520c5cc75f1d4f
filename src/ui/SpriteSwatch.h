// SpriteSwatch.h -- a "sprite" as the layouts author it: a hidden image whose look other images copy.
#pragma once

namespace Engine::UI {
class Image;
}

namespace Helpers::UI {

/// Images are drawn as flat rounded rectangles, so a sprite is its name, its colour and its native
/// size together. Layouts keep one hidden Image per sprite and components that switch sprites refer
/// to those swatches instead of to bare names.
class SpriteSwatch {
public:
    SpriteSwatch() = delete;

    /// Gives `target` the swatch's sprite name and colour; with `nativeSize` also its size (the
    /// swatch's rectangle, anchors of `target` kept). A null swatch changes nothing.
    static void Apply(Engine::UI::Image& target, const Engine::UI::Image* swatch, bool nativeSize);
};

}  // namespace Helpers::UI
