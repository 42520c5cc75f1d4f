// RiflemanOutfit.h -- dresses a character in one of its authored outfits, picked by the rifleman's name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace Engine {
class MeshRenderer;
class Node;
}  // namespace Engine

namespace Game::Obstacles {

/// One look: the colours of the clothes, hair and skin, an optional pattern on the shirt, and the
/// optional parts (a cap, a vest) worn with it, named as the character's `_extras` nodes are.
struct Outfit {
    static constexpr const char* RequiredFields[] = {"Name", "Shirt", "Trousers", "Hair", "Skin"};
    static constexpr Engine::RecordShape Record{"an outfit", RequiredFields};

    std::string Name;
    Engine::Color Shirt = Engine::Color::White();
    Engine::Color Trousers = Engine::Color::White();
    Engine::Color Hair = Engine::Color::White();
    Engine::Color Skin = Engine::Color::White();
    /// A "pattern/..." texture for the shirt, or empty for a plain one.
    std::string ShirtPattern;
    Engine::Color ShirtPatternColor = Engine::Color::White();
    std::vector<std::string> Wear;

    void VisitFields(Engine::FieldVisitor& visitor);
};

/// On a node of the obstacle whose character it dresses (the rifleman prefab's "Outfit"), so the character
/// model itself stays free of game components. At Awake it picks the outfit for the obstacle's name (its
/// own node's name without one), so a rifleman looks the same in every run and a crowd of differently
/// named riflemen mixes the looks; then it colours the listed meshes and shows only the extras that
/// outfit wears. Bad data (no outfits, a worn part that is not an extra, an unknown pattern) is logged,
/// never fatal.
class RiflemanOutfit final : public Engine::Component {
public:
    /// The index among `count` outfits that `name` wears; stable across runs and platforms. -1 for none.
    static int PickFor(std::string_view name, int count);

    /// The outfit put on at Awake, or null before then or without outfits.
    const Outfit* Current() const;
    const std::vector<Outfit>& Outfits() const { return _outfits; }

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    void Apply(const Outfit& outfit);
    const std::string& WearerName() const;

    std::vector<Engine::MeshRenderer*> _shirt;
    std::vector<Engine::MeshRenderer*> _trousers;
    std::vector<Engine::MeshRenderer*> _hair;
    std::vector<Engine::MeshRenderer*> _skin;
    /// Optional parts, shown only with an outfit that wears them.
    std::vector<Engine::Node*> _extras;
    std::vector<Outfit> _outfits;
    int _current = -1;
};

}  // namespace Game::Obstacles
