// SceneTestSupport.h -- tiny components and a scratch data folder for the scene loading tests.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"

namespace Engine::Testing {

/// Counts live test components, so a failed load can be checked to have freed everything it made.
struct Counted {
    static inline int Alive = 0;
    Counted() { ++Alive; }
    Counted(const Counted&) { ++Alive; }
    ~Counted() { --Alive; }
};

enum class Mood { Calm, Angry, Scared };
inline const char* const MoodNameList[] = {"Calm", "Angry", "Scared"};
inline const EnumNames MoodNames{MoodNameList, 3};

/// A path of points; the target type of typed references.
class Waypoints : public Component {
public:
    std::vector<Vector3> Points;
    float Radius = 1;
    Color Tint;
    Vector2 Size;
    std::vector<int> Ids;
    std::vector<float> Weights;
    std::vector<std::string> Tags;

    void VisitFields(FieldVisitor& visitor) override {
        visitor.Visit("_points", Points);
        visitor.Visit("_radius", Radius);
        visitor.Visit("_tint", Tint);
        visitor.Visit("_size", Size);
        visitor.Visit("_ids", Ids);
        visitor.Visit("_weights", Weights);
        visitor.Visit("_tags", Tags);
    }

private:
    Counted _counted;
};

/// One field of every scalar kind plus node, component and list references.
class Mover : public Component {
public:
    int Count = 0;
    float Speed = 1;
    bool Loop = false;
    std::string Label;
    Vector3 Offset;
    Mood Temper = Mood::Calm;
    Node* Target = nullptr;
    Waypoints* Path = nullptr;
    std::vector<Node*> Stops;
    std::vector<Waypoints*> Routes;

    int AwakeCalls = 0;
    bool PathBoundAtAwake = false;

    void VisitFields(FieldVisitor& visitor) override {
        visitor.Visit("_count", Count);
        visitor.Visit("_speed", Speed);
        visitor.Visit("_loop", Loop);
        visitor.Visit("_label", Label);
        visitor.Visit("_offset", Offset);
        Fields::Enum(visitor, "_temper", Temper, MoodNames);
        Fields::Reference(visitor, "_target", Target);
        Fields::Reference(visitor, "_path", Path);
        Fields::ReferenceList(visitor, "_stops", Stops);
        Fields::ReferenceList(visitor, "_routes", Routes);
    }

protected:
    void Awake() override {
        ++AwakeCalls;
        PathBoundAtAwake = Path != nullptr;
    }

private:
    Counted _counted;
};

/// A component without fields.
class Marker : public Component {
    Counted _counted;
};

/// A scratch data folder, a world and a loader with the test components registered.
class SceneDataTest : public ::testing::Test {
protected:
    SceneDataTest() : _root(MakeRoot()), _resources(_root), _loader(_registry, _resources) {
        _registry.Register<Mover>("Mover");
        _registry.Register<Waypoints>("Waypoints");
        _registry.Register<Marker>("Marker");
        Log::SetEcho(false);
    }
    ~SceneDataTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }

    /// Writes `text` to <dataRoot>/<relative>, creating folders.
    void WriteFile(const std::string& relative, const std::string& text) {
        const std::filesystem::path file = _root / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    std::unique_ptr<Scene> Load(const std::string& name) {
        _error.clear();
        return _loader.LoadScene(_world, name, _error);
    }

    static std::filesystem::path MakeRoot() {
        static std::atomic<int> nextId{0};
        auto root = std::filesystem::temp_directory_path() /
                    ("grapnel-scene-" + std::to_string(::getpid()) + "-" + std::to_string(nextId++));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        return root;
    }

    std::filesystem::path _root;
    World _world;
    ComponentRegistry _registry;
    Resources _resources;
    SceneLoader _loader;
    std::string _error;
};

}  // namespace Engine::Testing
