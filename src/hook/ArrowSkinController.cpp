// ArrowSkinController.cpp -- enumerates the arrow heads, builds their models and switches the hooks' head.
#include "hook/ArrowSkinController.h"

#include "engine/di/Container.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "hook/HookBehaviour.h"
#include "startup/BNUtils.h"
#include "startup/UserDataManager.h"

namespace Game::Models {

// Builds the list of arrow heads from a resource folder and records which one the player uses.
// Inject supplies the user data and the hooks, and Initialize then fills ArrowDatas through
// BuildCatalogue. The models belong to a holder node in the scene, while the entries keep weak
// handles to them. Current and SetArrow go through the id in the user data, so that id is the link
// between the saved choice and the catalogue.
void ArrowSkinController::Installer(User::UserDataManager* userDataManager, Hook::HookBehaviour* hookBehaviour) {
    _userDataManager = userDataManager;
    _hookBehaviour = hookBehaviour;
}

void ArrowSkinController::Inject(Engine::Di::Container& container) {
    // Either dependency may be absent, which is why the methods below test both pointers before
    // use.
    container.InjectAllowingMissing(*this, &ArrowSkinController::Installer);
}

void ArrowSkinController::Initialize() {
    // Cleared before the services are checked, so a failed start leaves an empty catalogue rather
    // than old entries.
    ArrowDatas.clear();
    Engine::Di::Container* container = GetScene() ? GetScene()->GetContainer() : nullptr;
    auto* resources = container ? container->TryResolve<Engine::Resources>() : nullptr;
    auto* loader = container ? container->TryResolve<Engine::SceneLoader>() : nullptr;
    if (!resources || !loader) {
        Helpers::BNUtils::Log(*this, "Arrow heads need the data folder and a scene loader", this);
        return;
    }
    if (Engine::Node* old = GetNode().Find(ModelsNodeName)) GetScene()->GetWorld().Destroy(old);
    Engine::Node* holder = GetScene()->CreateNode(ModelsNodeName, &GetNode());
    // Switched off before any model is added, so the originals never sit under an active holder.
    holder->SetActive(false);
    std::vector<std::string> errors;
    BuildCatalogue(*resources, *loader, *holder, ArrowDatas, errors);
    for (const std::string& error : errors) Helpers::BNUtils::Log(*this, "Arrow head left out: " + error, this);
}

void ArrowSkinController::BuildCatalogue(Engine::Resources& resources, Engine::SceneLoader& loader,
                                         Engine::Node& holder, std::vector<ArrowData>& out,
                                         std::vector<std::string>& errors) {
    std::string error;
    const std::vector<std::string> pictures = resources.ListFolder(Folder, PictureSuffix, error);
    if (!error.empty()) errors.push_back(error);
    for (const std::string& id : pictures) {
        // Errors are kept per model, so one failed head does not stop the rest.
        std::string modelError;
        std::unique_ptr<Engine::Node> model = loader.InstantiatePrefab(std::string(Folder) + "/" + id, modelError);
        if (!model) {
            errors.push_back(modelError);
            continue;
        }
        Engine::Node* placed = holder.AddChild(std::move(model));
        // For the id "Bone" the model comes from "Arrows/Bone" and the sprite is
        // "thumb/arrow/Bone". AddChild has taken the model over, hence the weak handle.
        out.push_back(ArrowData{id, "thumb/arrow/" + id, Engine::Weak<Engine::Node>(placed)});
    }
}

const ArrowData* ArrowSkinController::Find(const std::string& id) const {
    for (const ArrowData& arrow : ArrowDatas)
        if (arrow.Id == id) return &arrow;
    return nullptr;
}

const ArrowData* ArrowSkinController::Current() const {
    if (!_userDataManager) return nullptr;
    // The stored id is optional; an unset one gives nullptr, just like an id the catalogue lacks.
    const auto& current = _userDataManager->UserData().CurrentArrow;
    return current ? Find(*current) : nullptr;
}

void ArrowSkinController::SetArrow(const ArrowData& data) {
    if (!_userDataManager) return;
    _userDataManager->UserData().CurrentArrow = data.Id;
    _userDataManager->Save();
    // ChangeArrowHead receives no id, so the new choice has to be stored before this call.
    if (_hookBehaviour) _hookBehaviour->ChangeArrowHead();
}

}  // namespace Game::Models
