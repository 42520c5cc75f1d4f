// Image.h -- a sprite (or a plain rounded rectangle) in a UI rectangle, optionally partly filled.
#pragma once

#include <string>

#include "engine/scene/FieldVisitor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rectangle.h"

namespace Engine::UI {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
/// The vector icons the back ends draw. Some are meant to be layered: CoinMark over Coin, MagnetTips
/// over Magnet, each its own image in its own colour.
enum class Icon { None, Coin, CoinMark, Gear, Shirt, Magnet, MagnetTips, Play, Star };

inline const char* const ImageTypeNameList[] = {"Simple", "Filled"};
inline const EnumNames ImageTypeNames{ImageTypeNameList, 2};
inline const char* const FillMethodNameList[] = {"Horizontal", "Vertical", "Radial360"};
inline const EnumNames FillMethodNames{FillMethodNameList, 3};
inline const char* const IconNameList[] = {"None", "Coin", "CoinMark", "Gear", "Shirt", "Magnet", "MagnetTips", "Play", "Star"};
inline const EnumNames IconNames{IconNameList, 9};

/// `sprite` names a texture that the back end looks up; the empty name draws a plain rounded
/// rectangle in the image's colour. A Filled image shows `fillAmount` (0..1) of itself:
///   Horizontal: origin 0 = from the left, 1 = from the right;
///   Vertical:   origin 0 = from the bottom, 1 = from the top;
///   Radial360:  origin 0 bottom, 1 right, 2 top, 3 left; `fillClockwise` picks the direction.
///
/// The look of the shape, all in reference units: corners rounded by `cornerRadius` (capped at half
/// the shorter side), a vertical `shade` (0 flat, 1 strong: lighter at the top, darker at the bottom),
/// a `borderWidth` ring of `borderColor` just inside the edge (over a clear colour it is a hollow
/// outline), and a soft drop shadow of `shadowColor` at `shadowOffset`, blurred over
/// `shadowSoftness`. With an `icon` the image is that vector icon instead, fitted square in the
/// rectangle and placed by the pivot; the border then outlines the icon. A `shine` image is a soft
/// slanted band of light that only shows where it lies over its parent's image, cut to the parent's
/// rounded outline (ButtonSlideAnim slides one across a button). The colour's alpha is the fill's
/// alone (a clear image with a border is a hollow outline); canvas groups fade everything.
class Image final : public Graphic {
public:
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }

    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    /// Brings the origin into the new method's range.
    void SetFillMethod(FillMethod method);
    int FillOrigin() const { return _fillOrigin; }
    /// 0..1 for the linear methods, 0..3 for Radial360; out-of-range values are logged and ignored.
    void SetFillOrigin(int origin);
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    float FillAmount() const { return _fillAmount; }
    /// Clamped to [0, 1]; NaN is logged and ignored. Tweened by health and progress bars.
    void SetFillAmount(float amount);

    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = radius > 0 ? radius : 0; }
    float Shade() const { return _shade; }
    void SetShade(float shade);
    const Color& BorderColor() const { return _borderColor; }
    float BorderWidth() const { return _borderWidth; }
    void SetBorder(const Color& color, float width);
    const Color& ShadowColor() const { return _shadowColor; }
    Vector2 ShadowOffset() const { return _shadowOffset; }
    float ShadowSoftness() const { return _shadowSoftness; }
    /// A clear colour means no shadow.
    void SetShadow(const Color& color, Vector2 offset, float softness);
    UI::Icon GetIcon() const { return _icon; }
    void SetIcon(UI::Icon icon) { _icon = icon; }
    bool Shine() const { return _shine; }
    void SetShine(bool shine) { _shine = shine; }

    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserveAspect) { _preserveAspect = preserveAspect; }

    /// Resizes the rectangle (anchors kept) to the sprite's registered size. An empty or unregistered
    /// sprite is logged and leaves the size as it was; returns whether it resized.
    bool SetNativeSize();

    /// Where the sprite is drawn on screen (pixels): the rectangle, or with `preserveAspect` and a
    /// known sprite size the largest box of the sprite's aspect inside it, placed by the pivot.
    Rectangle DrawRect() const;
    /// The visible part of DrawRect() for a Filled image with a linear method; the whole DrawRect()
    /// for Simple and Radial360 images (the back end cuts the radial wedge).
    Rectangle FilledRect() const;

    void VisitFields(FieldVisitor& visitor) override;

private:
    static int OriginCount(FillMethod method) { return method == FillMethod::Radial360 ? 4 : 2; }

    std::string _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1;
    bool _preserveAspect = false;
    float _cornerRadius = 12;
    float _shade = 0;
    Color _borderColor = Color::Clear();
    float _borderWidth = 0;
    Color _shadowColor = Color::Clear();
    Vector2 _shadowOffset{0, -10};
    float _shadowSoftness = 12;
    UI::Icon _icon = UI::Icon::None;
    bool _shine = false;
};

}  // namespace Engine::UI
