// GloveSkinController.h -- the glove catalogue and the paint of the player's glove in the worn pattern.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "hook/GloveData.h"

namespace Engine {
class MeshRenderer;
}
namespace Game::User {
class UserDataManager;
}

namespace Game::Models {

/// Lives on the hand. `_gloveRenderers` are the glove's parts (palm, fingers, thumb), all painted with
/// the print; `_shadedRenderers` take it a shade darker (the knuckles), so the hand keeps its relief.
/// The catalogue is read from `_catalogue` at Initialize, in display order; "1default" comes first.
class GloveSkinController : public Engine::Component {
public:
    /// How much darker the shaded parts are.
    static constexpr float ShadeFactor = 0.86f;

    void Installer(User::UserDataManager* userDataManager);
    void Inject(Engine::Di::Container& container) override;

    /// First of the scene's start-up: reads the catalogue (once), sets each id from its pattern's name,
    /// then paints the worn glove.
    void Initialize();
    /// The catalogue itself (not a copy), in display order.
    std::vector<GloveData>& GetGloveData() { return _gloveDatas; }
    /// Stores `data.Id` as the worn glove and saves, then paints it.
    void SetGlove(const GloveData& data);
    /// The entry of `id`, or nullptr.
    const GloveData* Find(const std::string& id) const;
    /// Replaces the catalogue (tests, tools); the ids are derived again.
    void SetCatalogue(std::vector<GloveData> gloves);
    /// The error of the last catalogue read; empty when it was clean.
    const std::string& LoadError() const { return _loadError; }

    /// Paints `renderer` (and, shaded, `shaded`) with `glove`: the print, the colour and the second colour.
    static void Paint(Engine::MeshRenderer& renderer, const GloveData& glove, bool shaded);

    /// "_catalogue", "_gloveRenderers", "_shadedRenderers".
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    /// The worn glove on every part; a worn id that names no glove leaves the glove as it is.
    void ApplyCurrentGlove();
    void DeriveIds();

    User::UserDataManager* _userDataManager = nullptr;
    std::string _catalogue = "Skins/Gloves";
    std::vector<Engine::MeshRenderer*> _gloveRenderers;
    std::vector<Engine::MeshRenderer*> _shadedRenderers;
    std::vector<GloveData> _gloveDatas;
    std::string _loadError;
    bool _loaded = false;
};

}  // namespace Game::Models
