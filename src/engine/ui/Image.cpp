// Image.cpp -- fill clamping, native size and the drawn rectangles.
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSizes.h"

namespace Engine::UI {

void Image::SetFillMethod(FillMethod method) {
    _fillMethod = method;
    // An origin valid for the old method may not exist in the new one: origin 3 of Radial360
    // becomes 1 when switching to Horizontal.
    _fillOrigin = Mathf::Clamp(_fillOrigin, 0, OriginCount(method) - 1);
}

void Image::SetFillOrigin(int origin) {
    if (origin < 0 || origin >= OriginCount(_fillMethod)) {
        // The name list is indexed by the enum value, so its order has to match FillMethod.
        Log::Warning("Image::SetFillOrigin: origin " + std::to_string(origin) + " does not exist for fill method " +
                     FillMethodNameList[static_cast<int>(_fillMethod)] + " on '" + GetNode().Path() + "'");
        return;
    }
    _fillOrigin = origin;
}

void Image::SetFillAmount(float amount) {
    // NaN is caught before clamping and the previous amount stays in place.
    if (std::isnan(amount)) {
        Log::Warning("Image::SetFillAmount: NaN ignored on '" + GetNode().Path() + "'");
        return;
    }
    _fillAmount = Mathf::Clamp01(amount);
}

// Unlike the fill amount, a NaN shade is not ignored but resets the shade to 0 (flat).
void Image::SetShade(float shade) { _shade = std::isnan(shade) ? 0.0f : Mathf::Clamp01(shade); }

void Image::SetBorder(const Color& color, float width) {
    _borderColor = color;
    // The comparison is false for NaN too, so negative and NaN widths both become 0.
    _borderWidth = width > 0 ? width : 0;
}

void Image::SetShadow(const Color& color, Vector2 offset, float softness) {
    _shadowColor = color;
    _shadowOffset = offset;
    _shadowSoftness = softness > 0 ? softness : 0;
}

bool Image::SetNativeSize() {
    Vector2 size;
    // The size is looked up before the rectangle is touched, so a failed lookup changes neither
    // axis.
    if (!SpriteSizes::Find(_sprite, size)) {
        Log::Warning("Image::SetNativeSize: '" + GetNode().Path() + "' has " +
                     (_sprite.empty() ? std::string("no sprite") : "sprite '" + _sprite + "' of unknown size"));
        return false;
    }
    RectTransform* rect = GetRectTransform();
    if (!rect) return false;
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
    return true;
}

// Returns an empty rectangle without a RectTransform. The aspect fit is skipped for an empty box,
// which also keeps the division by its height below from dividing by zero.
Rectangle Image::DrawRect() const {
    const RectTransform* rect = GetRectTransform();
    if (!rect) return {};
    const Rectangle box = rect->ScreenRect();
    Vector2 spriteSize;
    if (!_preserveAspect || !SpriteSizes::Find(_sprite, spriteSize) || box.width <= 0 || box.height <= 0) return box;

    const float spriteAspect = spriteSize.x / spriteSize.y;
    Vector2 fitted{box.width, box.height};
    // A box wider than the sprite's aspect keeps its height and loses width, otherwise the
    // reverse. A 200 x 100 box with a square sprite gives 100 x 100, and a pivot x of 0.5 moves it
    // right by (200 - 100) * 0.5 = 50.
    if (box.width / box.height > spriteAspect) fitted.x = box.height * spriteAspect;
    else fitted.y = box.width / spriteAspect;
    // The spare room is shared out the way the pivot divides the rectangle.
    const Vector2 pivot = rect->Pivot();
    return {box.x + (box.width - fitted.x) * pivot.x, box.y + (box.height - fitted.y) * pivot.y, fitted.x, fitted.y};
}

Rectangle Image::FilledRect() const {
    Rectangle box = DrawRect();
    // A radial fill cannot be expressed as a smaller rectangle, so the full box is returned
    // whatever the fill amount.
    if (_type != ImageType::Filled || _fillMethod == FillMethod::Radial360) return box;
    if (_fillMethod == FillMethod::Horizontal) {
        const float width = box.width * _fillAmount;
        // Origin 1 keeps the far edge fixed. With x 0, width 200 and amount 0.25, the visible
        // width is 50 and x moves to 150.
        if (_fillOrigin == 1) box.x += box.width - width;
        box.width = width;
    } else {
        const float height = box.height * _fillAmount;
        // With y pointing up, this holds the top edge in place while the bottom edge rises.
        if (_fillOrigin == 1) box.y += box.height - height;
        box.height = height;
    }
    return box;
}

void Image::VisitFields(FieldVisitor& visitor) {
    // The base fields, colour and raycast flag, are visited first, ahead of the image's own.
    Graphic::VisitFields(visitor);
    visitor.Visit("sprite", _sprite);
    // "type" names the component itself in data files.
    Fields::Enum(visitor, "imageType", _type, ImageTypeNames);
    Fields::Enum(visitor, "fillMethod", _fillMethod, FillMethodNames);
    visitor.Visit("fillOrigin", _fillOrigin);
    visitor.Visit("fillClockwise", _fillClockwise);
    visitor.Visit("fillAmount", _fillAmount);
    visitor.Visit("preserveAspect", _preserveAspect);
    visitor.Visit("cornerRadius", _cornerRadius);
    visitor.Visit("shade", _shade);
    visitor.Visit("borderColor", _borderColor);
    visitor.Visit("borderWidth", _borderWidth);
    visitor.Visit("shadowColor", _shadowColor);
    visitor.Visit("shadowOffset", _shadowOffset);
    visitor.Visit("shadowSoftness", _shadowSoftness);
    Fields::Enum(visitor, "icon", _icon, IconNames);
    visitor.Visit("shine", _shine);
    // Data is held to the same ranges as the setters.
    _fillAmount = std::isnan(_fillAmount) ? 1.0f : Mathf::Clamp01(_fillAmount);
    // Has to come after both fillMethod and fillOrigin were visited, since the allowed range
    // depends on the method. Unlike SetFillOrigin, a bad value is clamped here without a warning.
    _fillOrigin = Mathf::Clamp(_fillOrigin, 0, OriginCount(_fillMethod) - 1);
    SetCornerRadius(_cornerRadius);
    SetShade(_shade);
    SetBorder(_borderColor, _borderWidth);
    SetShadow(_shadowColor, _shadowOffset, _shadowSoftness);
}

}  // namespace Engine::UI
