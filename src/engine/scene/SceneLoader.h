// SceneLoader.h -- builds scenes and prefab instances from JSON data files.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonFieldReader.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace Engine {

/// Turns scene and prefab files into detached node trees. Everything is built with no scene
/// attached, so no lifecycle call runs while loading; references ("@A/B") are bound once their
/// whole file is built. Any malformed or inconsistent data fails the whole call with one message
/// "<file>: <JSON pointer>: <what was expected>" and builds nothing. Never throws and does not log:
/// callers decide how loud a failure is (World::LoadSceneNow logs it).
class SceneLoader {
public:
    /// How deep prefabs may nest inside prefabs, and nodes inside nodes (over all files), before the
    /// data is taken to be runaway.
    static constexpr int MaxPrefabDepth = 16;
    static constexpr int MaxNodeDepth = 256;

    /// Both must outlive the loader.
    SceneLoader(const ComponentRegistry& registry, Resources& resources);

    /// <dataRoot>/scenes/<name>.json as a detached Scene (not live; World::ActivateScene makes it live).
    std::unique_ptr<Scene> LoadScene(World& world, const std::string& name, std::string& error);
    /// A scene from JSON already in memory; `origin` names it in messages. A "name" member in the
    /// data must equal `name` (a copied file that was not renamed inside is refused).
    std::unique_ptr<Scene> LoadSceneFromJson(World& world, const std::string& name, const nlohmann::json& json,
                                             const std::string& origin, std::string& error);
    /// A prefab resource built as a detached subtree (for run-time instantiation: Node::AddChild /
    /// Scene::AdoptRoot). Its references resolve inside the prefab.
    std::unique_ptr<Node> InstantiatePrefab(const std::string& resourcePath, std::string& error);
    /// One node (and its subtree) from JSON in memory; references are relative to that node.
    std::unique_ptr<Node> BuildNodeFromJson(const nlohmann::json& json, const std::string& origin, std::string& error);

private:
    struct FileContext;
    struct Build;

    std::unique_ptr<Node> BuildNode(const nlohmann::json& json, const std::string& pointer, FileContext& file,
                                    Build& build, int depth);
    std::unique_ptr<Node> BuildPrefabInstance(const nlohmann::json& json, const std::string& pointer,
                                              FileContext& file, Build& build, int depth);
    /// Builds the file of `resourcePath` with its references bound; `referrer` (may be null) is the
    /// file that names it, `pointer` where.
    std::unique_ptr<Node> BuildPrefabFile(const std::string& resourcePath, const FileContext* referrer,
                                          const std::string& pointer, Build& build, int depth);
    /// `nodePointer` is the node's own pointer; the member's is built only for a message.
    bool ApplyNodeMember(Node& node, const std::string& key, const nlohmann::json& value,
                         const std::string& nodePointer, const FileContext& file, Build& build);
    bool ApplyTransform(Node& node, const nlohmann::json& value, const std::string& nodePointer,
                        const FileContext& file, Build& build);
    /// `nodePointer` is the node's; the list's and each component's pointers are made only when needed.
    bool AddComponents(Node& node, const nlohmann::json& value, const std::string& nodePointer, FileContext& file,
                       Build& build);
    /// {"components": {...}, "children": {...}} and, with `nodeMembers`, name/active/layer/transform.
    bool ApplyOverrides(Node& node, const nlohmann::json& value, const std::string& pointer, bool nodeMembers,
                        FileContext& file, Build& build, int depth);
    bool ReadFields(Component& component, const std::string& typeName, const nlohmann::json& value,
                    const JsonFieldReader::PointerSource& pointer, bool allowTypeMember, FileContext& file,
                    Build& build);
    bool BindReferences(FileContext& file, Build& build);

    const ComponentRegistry& _registry;
    Resources& _resources;
};

/// A SceneSource for World::SetSceneSource; `loader` must outlive the world's use of it.
SceneSource MakeSceneSource(SceneLoader& loader);

}  // namespace Engine
