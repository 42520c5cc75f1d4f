// Material.h -- how a mesh looks: its colour, its texture name and the named properties the game switches.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/MeshPattern.h"

namespace Engine {

/// One per renderer (never shared), so changing one obstacle's highlight never lights another.
/// Properties are addressed by the names the game uses; the ones the lit shader reads have fixed slots,
/// any other name is stored too and reads back what was set. Reading a property never set gives its
/// default: 0 for floats (1 for "_Scale"), white for colours, "" for textures.
class Material {
public:
    static constexpr std::string_view MainColor = "_Color";
    static constexpr std::string_view MainTexture = "_MainTex";
    /// Outline highlight of a hooked prop, 1 or 0.
    static constexpr std::string_view Highlight = "_HighlightONOFF";
    /// Rim glow of the hook blink, 1 or 0.
    static constexpr std::string_view Fresnel = "_FresnelSwitch";
    /// Multiplies the final colour (a wreck turns almost black).
    static constexpr std::string_view ColorMultiply = "_ColorMultiply";
    /// Scales the mesh about its own centre (the warning sign grows in).
    static constexpr std::string_view Scale = "_Scale";
    /// The second colour of a procedural pattern named by the main texture (a glove's print).
    static constexpr std::string_view PatternColor = "_PatternColor";
    /// How much of the scene's rim light the mesh takes, 0..1 (characters stand out from the street).
    static constexpr std::string_view RimLight = "_RimLight";

    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    const std::string& MainTextureName() const { return _mainTexture; }

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetColor(std::string_view name, const Color& color);
    Color GetColor(std::string_view name) const;
    /// Textures are referred to by resource name; the renderer resolves them.
    void SetTexture(std::string_view name, std::string texture);
    const std::string& GetTexture(std::string_view name) const;

    // Fast reads for renderers.
    float HighlightValue() const { return _highlight; }
    float FresnelValue() const { return _fresnel; }
    float ScaleValue() const { return _scale; }
    const Color& ColorMultiplyValue() const { return _colorMultiply; }
    const Color& PatternColorValue() const { return _patternColor; }
    float RimValue() const { return _rim; }
    /// The pattern the main texture names; None without one.
    MeshPattern Pattern() const { return _pattern; }

private:
    Color _color;
    Color _colorMultiply;
    Color _patternColor;
    std::string _mainTexture;
    MeshPattern _pattern = MeshPattern::None;
    float _highlight = 0;
    float _fresnel = 0;
    float _scale = 1;
    float _rim = 0;
    std::vector<std::pair<std::string, float>> _otherFloats;
    std::vector<std::pair<std::string, Color>> _otherColors;
    std::vector<std::pair<std::string, std::string>> _otherTextures;
};

}  // namespace Engine
