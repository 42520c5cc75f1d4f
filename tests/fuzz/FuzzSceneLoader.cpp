// FuzzSceneLoader.cpp -- any scene, prefab or level text builds or is refused with a message, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameComponents.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonParse.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"

namespace {

/// The game's components and its data folder, so that prefab references in the input resolve for real.
struct Loader {
    Loader() : resources(GRAPNEL_SOURCE_DATA_DIR), loader(registry, resources) {
        Engine::Log::SetEcho(false);
        App::RegisterGameComponents(registry);
        Engine::Physics::RegisterLayers();
    }
    Engine::ComponentRegistry registry;
    Engine::Resources resources;
    Engine::SceneLoader loader;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Loader* shared = new Loader();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<nlohmann::json> json = Engine::JsonParse::Parse(text, error);
    if (!json) {
        if (error.empty()) std::abort();
        return 0;
    }
    // As a node file (a level or a prefab) and as a scene; each builds or says why.
    std::unique_ptr<Engine::Node> node = shared->loader.BuildNodeFromJson(*json, "fuzz.json", error);
    if (!node && error.empty()) std::abort();
    {
        Engine::World world;
        error.clear();
        const std::string name = json->is_object() && json->contains("name") && (*json)["name"].is_string()
                                     ? (*json)["name"].get<std::string>()
                                     : "Fuzz";
        std::unique_ptr<Engine::Scene> scene = shared->loader.LoadSceneFromJson(world, name, *json, "fuzz.json", error);
        if (!scene && error.empty()) std::abort();
    }
    Engine::Log::Clear();
    return 0;
}
