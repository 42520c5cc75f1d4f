// ArrowSkinController.h -- the arrow-head catalogue from the "Arrows" folder and the head every hook wears.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "hook/ArrowData.h"

namespace Engine {
class Node;
class Resources;
class SceneLoader;
}  // namespace Engine
namespace Game::Hook {
class HookBehaviour;
}
namespace Game::User {
class UserDataManager;
}

namespace Game::Models {

/// The catalogue is built at Initialize (second of the scene's start-up, before the hooks look up
/// their heads): every picture of the folder in byte order of the names, each with its model. The
/// models are kept inactive under this component's node as the originals of every copy.
class ArrowSkinController : public Engine::Component {
public:
    /// The resource folder of the heads; pictures are "<id>.sprite", models "<id>".
    static constexpr const char* Folder = "Arrows";
    static constexpr const char* PictureSuffix = ".sprite";
    /// The child of this node that holds the models.
    static constexpr const char* ModelsNodeName = "ArrowModels";

    /// The heads, in the folder's order; read by the hooks, the market and the customize screen.
    std::vector<ArrowData> ArrowDatas;

    void Installer(User::UserDataManager* userDataManager, Hook::HookBehaviour* hookBehaviour);
    void Inject(Engine::Di::Container& container) override;

    /// Builds ArrowDatas anew (the models of an earlier build are dropped).
    void Initialize();
    /// Stores `data.Id` as the head in use and saves, then every hook changes its head.
    void SetArrow(const ArrowData& data);
    /// The entry of `id`, or nullptr.
    const ArrowData* Find(const std::string& id) const;
    /// The entry of the head in use, or nullptr when the stored id names none.
    const ArrowData* Current() const;

    /// Reads the folder through `resources`, builds each model with `loader` as an inactive child of
    /// `holder` and appends the entries to `out`. A picture without a model, or a model that does not
    /// load, is left out and its error (naming the file) appended to `errors`.
    static void BuildCatalogue(Engine::Resources& resources, Engine::SceneLoader& loader, Engine::Node& holder,
                               std::vector<ArrowData>& out, std::vector<std::string>& errors);

private:
    User::UserDataManager* _userDataManager = nullptr;
    Hook::HookBehaviour* _hookBehaviour = nullptr;
};

}  // namespace Game::Models
