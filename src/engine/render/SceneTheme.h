// SceneTheme.h -- a scene's sky gradient and fog (city, airport, snow each set their own).
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine {

/// The sky and the air of a scene, in one plain value the renderer reads.
struct SkyGradient {
    /// Straight up.
    Color Top = Color::FromRgba8(76, 145, 230);
    /// At eye level, where the sky meets the far ground.
    Color Horizon = Color::FromRgba8(205, 228, 246);
    /// Below eye level, where no ground is drawn.
    Color Below = Color::FromRgba8(170, 180, 190);
    /// Meshes blend into FogColor from FogStart to FogEnd world units away from the camera.
    bool Fog = true;
    Color FogColor = Color::FromRgba8(205, 228, 246);
    float FogStart = 40;
    float FogEnd = 160;
};

/// The first enabled theme of the world wins; with none, the defaults of SkyGradient apply.
class SceneTheme final : public Component {
public:
    const SkyGradient& Sky() const { return _sky; }
    void SetSky(const SkyGradient& sky) { _sky = sky; }

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    SkyGradient _sky;
};

}  // namespace Engine
