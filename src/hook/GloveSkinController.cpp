// GloveSkinController.cpp -- reads the glove catalogue and paints the worn print on the glove's parts.
#include "hook/GloveSkinController.h"

#include "engine/di/Container.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Fields.h"
#include "startup/BNUtils.h"
#include "startup/SkinCatalogue.h"
#include "startup/UserDataManager.h"

namespace Game::Models {

// Loads the glove catalogue, derives each entry's id and thumbnail name, and paints the worn glove
// onto the hand's renderers. The saved CurrentGlove id links the parts: SetGlove writes it, and
// ApplyCurrentGlove looks it up through Find and hands the entry to Paint. Ids must be derived
// before any lookup, so Initialize and SetCatalogue both call DeriveIds after filling the list.
void GloveSkinController::Installer(User::UserDataManager* userDataManager) { _userDataManager = userDataManager; }

void GloveSkinController::Inject(Engine::Di::Container& container) {
    container.InjectAllowingMissing(*this, &GloveSkinController::Installer);
}

void GloveSkinController::Initialize() {
    if (!_loaded) {
        // Set before the read, so a failed load is not tried again by a later Initialize.
        _loaded = true;
        // Read into a local list, so a failed load leaves the current catalogue untouched.
        std::vector<GloveData> gloves;
        if (Helpers::SkinCatalogue::Load(GetScene(), _catalogue, "Gloves", gloves, _loadError)) {
            _gloveDatas = std::move(gloves);
        } else {
            Helpers::BNUtils::Log(*this, "Glove catalogue could not be read: " + _loadError, this);
        }
    }
    DeriveIds();
    ApplyCurrentGlove();
}

void GloveSkinController::SetCatalogue(std::vector<GloveData> gloves) {
    _gloveDatas = std::move(gloves);
    // Keeps a later Initialize from replacing this list with the one on disk; nothing is repainted
    // here.
    _loaded = true;
    DeriveIds();
}

void GloveSkinController::DeriveIds() {
    for (GloveData& glove : _gloveDatas) {
        glove.Id = GloveData::IdFromPattern(glove.Pattern);
        glove.Render = "thumb/glove/" + glove.Id;
    }
}

// The first match wins when ids repeat, and the pointer aims into the catalogue, so it must not be
// kept across SetCatalogue.
const GloveData* GloveSkinController::Find(const std::string& id) const {
    for (const GloveData& glove : _gloveDatas)
        if (glove.Id == id) return &glove;
    return nullptr;
}

void GloveSkinController::SetGlove(const GloveData& data) {
    if (!_userDataManager) return;
    // Copied first: `data` may be an entry of a list the save or the repaint reads.
    const std::string id = data.Id;
    // The id is not checked against the catalogue: an unknown one is still saved, but the repaint
    // then changes nothing.
    _userDataManager->UserData().CurrentGlove = id;
    _userDataManager->Save();
    ApplyCurrentGlove();
}

void GloveSkinController::ApplyCurrentGlove() {
    if (!_userDataManager) return;
    const auto& worn = _userDataManager->UserData().CurrentGlove;
    const GloveData* glove = worn ? Find(*worn) : nullptr;
    if (!glove) return;
    for (Engine::MeshRenderer* part : _gloveRenderers)
        if (part) Paint(*part, *glove, false);
    for (Engine::MeshRenderer* part : _shadedRenderers)
        if (part) Paint(*part, *glove, true);
}

void GloveSkinController::Paint(Engine::MeshRenderer& renderer, const GloveData& glove, bool shaded) {
    const auto shade = [shaded](const Engine::Color& c) {
        // Alpha is left alone; a shaded channel of 0.5 becomes 0.5 * 0.86 = 0.43.
        return shaded ? Engine::Color{c.r * ShadeFactor, c.g * ShadeFactor, c.b * ShadeFactor, c.a} : c;
    };
    Engine::Material& material = renderer.GetMaterial();
    material.SetTexture(Engine::Material::MainTexture, glove.Texture);
    material.SetColor(shade(glove.Color));
    material.SetColor(Engine::Material::PatternColor, shade(glove.PatternColor));
}

void GloveSkinController::VisitFields(Engine::FieldVisitor& visitor) {
    visitor.Visit("_catalogue", _catalogue);
    Engine::Fields::ReferenceList(visitor, "_gloveRenderers", _gloveRenderers);
    Engine::Fields::ReferenceList(visitor, "_shadedRenderers", _shadedRenderers);
}

}  // namespace Game::Models
