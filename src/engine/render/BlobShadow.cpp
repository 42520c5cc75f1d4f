// BlobShadow.cpp -- authored shadow fields, their checks, and registration with the render system.
#include "engine/render/BlobShadow.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Engine {

// Keeps the size, opacity and heights of a ground shadow and registers it with the render system
// while enabled. VisitFields exposes the fields without the setters' checks, so Awake tests them
// again and puts in usable values. Start then fixes the ground height unless code has already set
// one. The range tests are written as !(x > 0) so that NaN fails them too.
void BlobShadow::SetSize(const Vector2& size) {
    if (!(size.x > 0 && size.y > 0)) {
        Log::Error("BlobShadow::SetSize: both extents must be positive, got (" + std::to_string(size.x) + ", " +
                   std::to_string(size.y) + ")");
        return;
    }
    _size = size;
}

float BlobShadow::GroundHeight() const { return _groundKnown ? _groundHeight : GetNode().Position().y - _restHeight; }

void BlobShadow::SetGroundHeight(float height) {
    _groundHeight = height;
    // A separate flag is needed because 0 is a valid ground height; once set, it also stops Start
    // from replacing the value.
    _groundKnown = true;
}

void BlobShadow::SetOpacity(float opacity) { _opacity = Mathf::Clamp01(opacity); }

void BlobShadow::SetFadeHeight(float height) {
    if (!(height > 0)) {
        Log::Error("BlobShadow::SetFadeHeight: the height must be positive, got " + std::to_string(height));
        return;
    }
    _fadeHeight = height;
}

void BlobShadow::VisitFields(FieldVisitor& visitor) {
    visitor.Visit("size", _size);
    visitor.Visit("opacity", _opacity);
    visitor.Visit("restHeight", _restHeight);
    visitor.Visit("fadeHeight", _fadeHeight);
}

void BlobShadow::Awake() {
    const std::string where = "BlobShadow on '" + GetNode().Path() + "': ";
    if (!(_size.x > 0 && _size.y > 0)) {
        Log::Error(where + "size (" + std::to_string(_size.x) + ", " + std::to_string(_size.y) +
                   ") needs positive extents; using (0.8, 0.8)");
        _size = {0.8f, 0.8f};
    }
    if (!(_opacity >= 0 && _opacity <= 1)) {
        Log::Error(where + "opacity " + std::to_string(_opacity) + " is outside 0..1; clamped");
        // Only NaN differs from itself, and it becomes 0.5; an opacity of 1.7 becomes 1.
        _opacity = Mathf::Clamp01(_opacity == _opacity ? _opacity : 0.5f);
    }
    if (!(_fadeHeight > 0)) {
        Log::Error(where + "fadeHeight " + std::to_string(_fadeHeight) + " must be positive; using 4");
        _fadeHeight = 4;
    }
}

void BlobShadow::Start() {
    // From here the ground no longer follows the node: starting at y 1 with restHeight 1 fixes it
    // at 0.
    if (!_groundKnown) SetGroundHeight(GetNode().Position().y - _restHeight);
}

void BlobShadow::OnEnable() { GetWorld().GetSystem<RenderSystem>().AddShadow(this); }

void BlobShadow::OnDisable() {
    if (RenderSystem* system = GetWorld().FindSystem<RenderSystem>()) system->RemoveShadow(this);
}

}  // namespace Engine
