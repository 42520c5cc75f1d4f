// DirectionalLight.h -- the sun of a scene: light travelling along its node's forward axis, plus ambient.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Engine {

/// The first enabled light of the world lights every mesh; the others wait their turn.
/// The light travels along the node's +z (a node pitched down 50 degrees shines down and forward).
/// Its rim light brightens the faces a mesh turns away from the eye, on meshes whose material asks for
/// it (Material::RimLight), so characters stand out against what is behind them.
class DirectionalLight final : public Component {
public:
    const Color& LightColor() const { return _color; }
    void SetLightColor(const Color& color) { _color = color; }
    /// Multiplies the colour; 0 leaves only ambient light.
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity < 0 ? 0 : intensity; }
    /// Light that reaches every face, lit or not.
    const Color& AmbientColor() const { return _ambient; }
    void SetAmbientColor(const Color& color) { _ambient = color; }
    const Color& RimColor() const { return _rimColor; }
    void SetRimColor(const Color& color) { _rimColor = color; }
    /// Multiplies the rim colour; 0 switches the rim light off.
    float RimIntensity() const { return _rimIntensity; }
    void SetRimIntensity(float intensity) { _rimIntensity = intensity < 0 ? 0 : intensity; }
    /// Unit direction the light travels in, world space.
    Vector3 Direction() const;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Color _color = Color::FromRgba8(255, 244, 229);
    float _intensity = 1;
    Color _ambient = Color::FromRgba8(120, 128, 150);
    Color _rimColor = Color::FromRgba8(214, 232, 255);
    float _rimIntensity = 0.6f;
};

}  // namespace Engine
