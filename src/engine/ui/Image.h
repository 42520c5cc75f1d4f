// Image.h -- a sprite (or a plain rounded rectangle) in a UI rectangle, optionally partly filled.
#pragma once

#include <string>

#include "engine/scene/FieldVisitor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rectangle.h"

namespace Engine::UI {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

inline const char* const ImageTypeNameList[] = {"Simple", "Filled"};
inline const EnumNames ImageTypeNames{ImageTypeNameList, 2};
inline const char* const FillMethodNameList[] = {"Horizontal", "Vertical", "Radial360"};
inline const EnumNames FillMethodNames{FillMethodNameList, 3};

/// `sprite` names a texture that the back end looks up; the empty name draws a plain rounded
/// rectangle in the image's colour. A Filled image shows `fillAmount` (0..1) of itself:
///   Horizontal: origin 0 = from the left, 1 = from the right;
///   Vertical:   origin 0 = from the bottom, 1 = from the top;
///   Radial360:  origin 0 bottom, 1 right, 2 top, 3 left; `fillClockwise` picks the direction.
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
};

}  // namespace Engine::UI
