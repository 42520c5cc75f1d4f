// Material.cpp -- named property storage with fixed slots for what the lit shader reads.
#include "engine/render/Material.h"

namespace Engine {

namespace {

// Stores material properties by name. Names with a fixed slot are compared first and go to their
// own member; any other name goes to a small list of pairs that is searched in order. Each setter
// and its getter must test the same fixed names, or a value would be written in one place and read
// from another.
template <class T>
T* FindProperty(std::vector<std::pair<std::string, T>>& list, std::string_view name) {
    for (auto& [key, value] : list)
        if (key == name) return &value;
    return nullptr;
}

template <class T>
const T* FindProperty(const std::vector<std::pair<std::string, T>>& list, std::string_view name) {
    for (const auto& [key, value] : list)
        if (key == name) return &value;
    return nullptr;
}

template <class T>
void StoreProperty(std::vector<std::pair<std::string, T>>& list, std::string_view name, T value) {
    // Overwriting in place keeps names unique in the list, so the first match is the only one.
    if (T* existing = FindProperty(list, name)) *existing = std::move(value);
    else list.emplace_back(std::string(name), std::move(value));
}

// GetTexture returns a reference, so its empty result needs an object that outlives the call.
const std::string NoTexture;

}  // namespace

void Material::SetFloat(std::string_view name, float value) {
    if (name == Highlight) _highlight = value;
    else if (name == Fresnel) _fresnel = value;
    else if (name == Scale) _scale = value;
    else if (name == RimLight) _rim = value;
    else StoreProperty(_otherFloats, name, value);
}

float Material::GetFloat(std::string_view name) const {
    if (name == Highlight) return _highlight;
    if (name == Fresnel) return _fresnel;
    if (name == Scale) return _scale;
    if (name == RimLight) return _rim;
    const float* found = FindProperty(_otherFloats, name);
    // "_Scale" never gets here; its slot starts at 1, so an untouched material does not shrink its
    // mesh to nothing.
    return found ? *found : 0.0f;
}

void Material::SetColor(std::string_view name, const Color& color) {
    if (name == MainColor) _color = color;
    else if (name == ColorMultiply) _colorMultiply = color;
    else if (name == PatternColor) _patternColor = color;
    else StoreProperty(_otherColors, name, color);
}

Color Material::GetColor(std::string_view name) const {
    if (name == MainColor) return _color;
    if (name == ColorMultiply) return _colorMultiply;
    if (name == PatternColor) return _patternColor;
    const Color* found = FindProperty(_otherColors, name);
    return found ? *found : Color::White();
}

void Material::SetTexture(std::string_view name, std::string texture) {
    if (name == MainTexture) {
        // The pattern must be worked out before the move on the next line, which leaves the
        // string's contents unspecified. Setting it here keeps Pattern() in step with the texture
        // name.
        _pattern = PatternFromTexture(texture);
        _mainTexture = std::move(texture);
    } else {
        StoreProperty(_otherTextures, name, std::move(texture));
    }
}

const std::string& Material::GetTexture(std::string_view name) const {
    if (name == MainTexture) return _mainTexture;
    const std::string* found = FindProperty(_otherTextures, name);
    return found ? *found : NoTexture;
}

}  // namespace Engine
