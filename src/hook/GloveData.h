// GloveData.h -- one glove skin of the catalogue: its printed pattern, its colours, price and unlock.
#pragma once

#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/scene/FieldVisitor.h"

namespace Game::Models {

/// Read from the glove catalogue (data/skins/Gloves.json). `Pattern` is the asset name of the print
/// ("3dots_Pattern"); the id is that name without "_Pattern" and is what the player's data stores.
/// The print itself is procedural: `Texture` names it ("pattern/dots", or "" for a plain glove) and
/// `Color` / `PatternColor` are its colour pair.
struct GloveData {
    static constexpr Engine::RecordShape Record{"a glove"};

    std::string Id;
    std::string Pattern;
    std::string Texture;
    Engine::Color Color = Engine::Color::White();
    Engine::Color PatternColor = Engine::Color::White();
    /// The picture the screens show; the thumbnail of the glove in this print.
    std::string Render;
    int Price = 0;
    bool IsRewarded = false;

    /// "Pattern", "Texture", "Color", "PatternColor", "Price", "IsRewarded" (the id and the picture are
    /// derived, never authored).
    void VisitFields(Engine::FieldVisitor& visitor);

    /// `assetName` with every "_Pattern" removed.
    static std::string IdFromPattern(std::string_view assetName);
};

}  // namespace Game::Models
