// GloveData.cpp -- the glove record's fields and the id rule.
#include "hook/GloveData.h"

namespace Game::Models {

// Ties a glove record's authored fields to their data keys and derives a glove's id from its
// pattern name.
void GloveData::VisitFields(Engine::FieldVisitor& visitor) {
    visitor.Visit("Pattern", Pattern);
    visitor.Visit("Texture", Texture);
    visitor.Visit("Color", Color);
    visitor.Visit("PatternColor", PatternColor);
    visitor.Visit("Price", Price);
    visitor.Visit("IsRewarded", IsRewarded);
}

std::string GloveData::IdFromPattern(std::string_view assetName) {
    constexpr std::string_view Suffix = "_Pattern";
    std::string id(assetName);
    // The search resumes at the cut because the remaining text shifts there: "a_Pattern_Pattern"
    // becomes "a_Pattern", then "a".
    for (size_t at = id.find(Suffix); at != std::string::npos; at = id.find(Suffix, at)) id.erase(at, Suffix.size());
    return id;
}

}  // namespace Game::Models
