// DirectionalLight.cpp -- light direction from the node and registration with the render system.
#include "engine/render/DirectionalLight.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Engine {

// Takes the light's direction from its node and keeps the light listed with the RenderSystem
// between OnEnable and OnDisable. A forward axis that normalizes to zero gives straight down
// instead, so callers get a usable direction.
Vector3 DirectionalLight::Direction() const {
    const Vector3 direction = GetNode().Forward().Normalized();
    return direction == Vector3::Zero() ? Vector3::Down() : direction;
}

void DirectionalLight::VisitFields(FieldVisitor& visitor) {
    visitor.Visit("color", _color);
    visitor.Visit("intensity", _intensity);
    visitor.Visit("ambientColor", _ambient);
    visitor.Visit("rimColor", _rimColor);
    visitor.Visit("rimIntensity", _rimIntensity);
    // Visiting writes the field directly, past SetRimIntensity, so its lower limit is applied
    // again here.
    if (_rimIntensity < 0) _rimIntensity = 0;
}

void DirectionalLight::OnEnable() { GetWorld().GetSystem<RenderSystem>().AddLight(this); }

void DirectionalLight::OnDisable() {
    if (RenderSystem* system = GetWorld().FindSystem<RenderSystem>()) system->RemoveLight(this);
}

}  // namespace Engine
