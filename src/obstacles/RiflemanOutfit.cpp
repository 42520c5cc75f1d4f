// RiflemanOutfit.cpp -- the name-to-outfit pick and the colouring of the character's meshes.
#include "obstacles/RiflemanOutfit.h"

#include <algorithm>
#include <cstdint>

#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPattern.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "obstacles/ObstacleBase.h"

namespace Game::Obstacles {

// Dresses a character in one of its outfits, chosen by hashing a name instead of at random. The
// lists must be filled through VisitFields before Awake, which gets the name from WearerName,
// turns it into an index with PickFor and hands that outfit to Apply. The index stays in _current,
// from which Current answers.
void Outfit::VisitFields(Engine::FieldVisitor& visitor) {
    visitor.Visit("Name", Name);
    visitor.Visit("Shirt", Shirt);
    visitor.Visit("Trousers", Trousers);
    visitor.Visit("Hair", Hair);
    visitor.Visit("Skin", Skin);
    visitor.Visit("ShirtPattern", ShirtPattern);
    visitor.Visit("ShirtPatternColor", ShirtPatternColor);
    visitor.Visit("Wear", Wear);
}

// The result depends on the count as well as the name, so adding or removing an outfit can change
// the look of existing characters. The name "a" with four outfits gives index 0.
int RiflemanOutfit::PickFor(std::string_view name, int count) {
    if (count <= 0) return -1;
    // FNV-1a: std::hash may differ between standard libraries, and the look must not.
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        // The cast matters because plain char is signed on some platforms: a byte above 127 would
        // be sign-extended and flip the upper bits of the hash there.
        hash ^= static_cast<uint8_t>(c);
        // Overflow is part of the hash: unsigned arithmetic wraps at 32 bits by definition.
        hash *= 16777619u;
    }
    // The remainder is taken unsigned and only then cast, so a large hash cannot turn into a
    // negative index; the result lies between 0 and count - 1.
    return static_cast<int>(hash % static_cast<uint32_t>(count));
}

const Outfit* RiflemanOutfit::Current() const {
    // The pointer refers into _outfits, so it holds only as long as that list is not changed.
    return _current >= 0 && _current < static_cast<int>(_outfits.size()) ? &_outfits[_current] : nullptr;
}

void RiflemanOutfit::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::ReferenceList(visitor, "_shirt", _shirt);
    Engine::Fields::ReferenceList(visitor, "_trousers", _trousers);
    Engine::Fields::ReferenceList(visitor, "_hair", _hair);
    Engine::Fields::ReferenceList(visitor, "_skin", _skin);
    Engine::Fields::ReferenceList(visitor, "_extras", _extras);
    static const Outfit prototype{};
    Engine::Fields::RecordList(visitor, "_outfits", _outfits, prototype);
}

// The obstacle's name is preferred because the outfit's own node can be named alike on every
// rifleman made from one prefab, which would dress them all the same.
const std::string& RiflemanOutfit::WearerName() const {
    if (const ObstacleBase* obstacle = GetNode().GetComponentInParent<ObstacleBase>(true)) return obstacle->GetNode().Name();
    return GetNode().Name();
}

void RiflemanOutfit::Awake() {
    _current = PickFor(WearerName(), static_cast<int>(_outfits.size()));
    if (_current < 0) {
        Engine::Log::Error("RiflemanOutfit on '" + GetNode().Path() + "': _outfits is empty, the character keeps its own colours");
        return;
    }
    Apply(_outfits[_current]);
}

void RiflemanOutfit::Apply(const Outfit& outfit) {
    const auto paint = [](const std::vector<Engine::MeshRenderer*>& renderers, const Engine::Color& color) {
        for (Engine::MeshRenderer* renderer : renderers)
            if (renderer) renderer->GetMaterial().SetColor(color);
    };
    paint(_shirt, outfit.Shirt);
    paint(_trousers, outfit.Trousers);
    paint(_hair, outfit.Hair);
    paint(_skin, outfit.Skin);
    // An unknown pattern is only reported; the loop below sets it all the same, and the colours
    // are already on.
    if (!outfit.ShirtPattern.empty() && Engine::PatternFromTexture(outfit.ShirtPattern) == Engine::MeshPattern::None)
        Engine::Log::Error("RiflemanOutfit on '" + GetNode().Path() + "': outfit '" + outfit.Name + "' has ShirtPattern '" +
                           outfit.ShirtPattern + "', which is no \"pattern/...\" the renderer draws");
    for (Engine::MeshRenderer* renderer : _shirt) {
        if (!renderer) continue;
        Engine::Material& material = renderer->GetMaterial();
        // Set even when empty, so a plain outfit replaces a pattern the material already had.
        material.SetTexture(Engine::Material::MainTexture, outfit.ShirtPattern);
        material.SetColor(Engine::Material::PatternColor, outfit.ShirtPatternColor);
    }
    // Checks from the worn names towards the extras, because the loop below goes by the extras and
    // would pass over a misspelt name in silence.
    for (const std::string& part : outfit.Wear) {
        const bool known = std::any_of(_extras.begin(), _extras.end(),
                                       [&part](const Engine::Node* extra) { return extra && extra->Name() == part; });
        if (!known)
            Engine::Log::Error("RiflemanOutfit on '" + GetNode().Path() + "': outfit '" + outfit.Name + "' wears '" + part +
                               "', which is not one of _extras");
    }
    for (Engine::Node* extra : _extras) {
        if (!extra) continue;
        // Each extra is switched one way or the other, whatever its authored state: with extras
        // "cap" and "vest" and only "cap" worn, the cap is shown and the vest hidden.
        const bool worn = std::find(outfit.Wear.begin(), outfit.Wear.end(), extra->Name()) != outfit.Wear.end();
        extra->SetActive(worn);
    }
}

}  // namespace Game::Obstacles
