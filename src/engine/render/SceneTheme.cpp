// SceneTheme.cpp -- authored sky and fog, and registration with the render system.
#include "engine/render/SceneTheme.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Engine {

// Shows a theme's sky and fog values to field visitors, checks the fog range in Awake, and keeps
// the theme listed with the render system from OnEnable to OnDisable.
void SceneTheme::VisitFields(FieldVisitor& visitor) {
    visitor.Visit("skyTopColor", _sky.Top);
    visitor.Visit("skyHorizonColor", _sky.Horizon);
    visitor.Visit("skyBelowColor", _sky.Below);
    visitor.Visit("fog", _sky.Fog);
    visitor.Visit("fogColor", _sky.FogColor);
    visitor.Visit("fogStart", _sky.FogStart);
    visitor.Visit("fogEnd", _sky.FogEnd);
}

void SceneTheme::Awake() {
    // Written as negated comparisons so that NaN fails them too. Equal distances, say 40 and 40,
    // are refused as well; the sky colours stay as authored.
    if (!(_sky.FogStart >= 0) || !(_sky.FogEnd > _sky.FogStart)) {
        Log::Error("SceneTheme on '" + GetNode().Path() + "': fog needs 0 <= fogStart < fogEnd, got " +
                   std::to_string(_sky.FogStart) + " and " + std::to_string(_sky.FogEnd) + "; fog is off");
        _sky.Fog = false;
    }
}

void SceneTheme::OnEnable() { GetWorld().GetSystem<RenderSystem>().AddTheme(this); }

void SceneTheme::OnDisable() {
    // Enabling creates the system on demand; here a null result simply means there is no list to
    // leave.
    if (RenderSystem* system = GetWorld().FindSystem<RenderSystem>()) system->RemoveTheme(this);
}

}  // namespace Engine
