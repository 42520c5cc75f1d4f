// SceneLoader.cpp -- the node builder: strict member checks, prefab expansion, overrides, references.
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/scene/JsonFieldReader.h"
#include "engine/scene/Layers.h"

namespace Engine {

using nlohmann::json;

/// One file being built: its name in messages, its reference namespace and the references waiting
/// for it to be complete.
struct SceneLoader::FileContext {
    std::string Origin;
    // Decides where a reference path starts: at the list of roots for a scene, at the children of
    // the single root otherwise.
    bool IsScene = false;
    // These pointers only observe; the builder functions own the nodes through unique_ptrs until
    // the result is handed over.
    std::vector<Node*> Roots;  // a scene's roots, or the single root of a prefab or node file
    // Filled by ReadFields and emptied by BindReferences. The entries lead to fields of components
    // in the tree being built, so they may only be bound while that tree exists.
    std::vector<JsonFieldReader::PendingReference> Pending;
};

/// One public call: the first error and the chain of prefabs being expanded (for cycle checks).
struct SceneLoader::Build {
    // Empty means that nothing has failed yet, which is what Failed tests.
    std::string Error;
    // Resource paths of the prefab files currently open, outermost first. BuildPrefabFile pushes
    // and pops them.
    std::vector<std::string> PrefabChain;

    bool Failed() const { return !Error.empty(); }
    // Only the first error is kept, so an outer function can report again without hiding the
    // cause. The result is false in both cases, which lets bool functions write `return
    // build.Fail(...)`. An empty pointer stands for the top of the file and is left out of the
    // message.
    bool Fail(const std::string& origin, const std::string& pointer, const std::string& message) {
        if (Failed()) return false;
        Error = pointer.empty() ? origin + ": " + message : origin + ": " + pointer + ": " + message;
        return false;
    }
    bool Fail(const std::string& origin, const JsonFieldReader::Error& error) {
        return Fail(origin, error.Pointer, error.Message);
    }
};

namespace {

using Reader = JsonFieldReader;  // for the pointer and message helpers

bool Allowed(const std::string& key, std::initializer_list<const char*> members) {
    return std::any_of(members.begin(), members.end(), [&](const char* m) { return key == m; });
}

/// The node a reference path names inside a file, or nullptr with `problem` set. Every segment
/// must name exactly one node: a reference that could mean two nodes is refused, not guessed.
Node* ResolvePath(const std::vector<Node*>& roots, bool isScene, const std::string& target, std::string& problem) {
    // The first character is dropped without being looked at, so the target must have at least
    // one. BindReferences deals with empty targets before it calls this.
    const std::string_view path = std::string_view(target).substr(1);
    // A target of one character, such as "/", names the file's own root node.
    if (path.empty()) {
        if (isScene || roots.empty()) {
            problem = "reference '" + target + "' does not resolve (a scene has no single root)";
            return nullptr;
        }
        return roots.front();
    }
    // Null until the first segment has matched. In a scene, "/A/B" looks for A among the roots and
    // then for B among A's children. In a prefab, A is already a child of the root, so the root's
    // own name does not appear in the path.
    Node* current = nullptr;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string_view segment = path.substr(start, slash - start);
        // The candidates are the scene's roots at the top of a scene, else the children of the node
        // reached so far (of the file's root at first); looked at in place, as a file binds many references.
        const Node* parent = current ? current : (isScene ? nullptr : roots.front());
        const size_t count = parent ? parent->ChildCount() : roots.size();
        Node* match = nullptr;
        int matches = 0;
        for (size_t i = 0; i < count; ++i) {
            Node* candidate = parent ? parent->Child(i) : roots[i];
            // An empty segment matches nothing, so "/A//B" and "/A/" end as references that do not
            // resolve.
            if (!segment.empty() && candidate->Name() == segment) {
                // The first match is kept but the search goes on, because the count decides
                // whether the name is ambiguous and is quoted in the message.
                match = match ? match : candidate;
                ++matches;
            }
        }
        if (matches == 0) {
            problem = "reference '" + target + "' does not resolve";
            return nullptr;
        }
        if (matches > 1) {
            problem = "reference '" + target + "' is ambiguous: " + std::to_string(matches) + " nodes are named '" +
                      std::string(segment) + "'";
            return nullptr;
        }
        current = match;
        if (slash == std::string_view::npos) return current;
        start = slash + 1;
    }
}

}  // namespace

SceneLoader::SceneLoader(const ComponentRegistry& registry, Resources& resources)
    : _registry(registry), _resources(resources) {}

// --- public entry points --------------------------------------------------------------------------

std::unique_ptr<Scene> SceneLoader::LoadScene(World& world, const std::string& name, std::string& error) {
    // Exceptions derived from std::exception, such as those of the JSON library, end here as an
    // error text and a null result, so callers have one way of failing to handle.
    try {
        auto file = _resources.ScenePath(name, error);
        if (!file) return nullptr;
        std::string problem;
        // The reason goes into its own string first, so that the file's display name can be put in
        // front of it.
        const json* data = _resources.LoadJson(*file, problem);
        if (!data) {
            error = _resources.DisplayName(*file) + ": " + problem;
            return nullptr;
        }
        return LoadSceneFromJson(world, name, *data, _resources.DisplayName(*file), error);
    } catch (const std::exception& e) {
        error = "scene '" + name + "': internal error: " + e.what();
        return nullptr;
    }
}

std::unique_ptr<Scene> SceneLoader::LoadSceneFromJson(World& world, const std::string& name, const json& data,
                                                      const std::string& origin, std::string& error) {
    try {
        Build build;
        // The flag true marks a scene, whose reference paths start at the list of roots.
        FileContext file{origin, true, {}, {}};
        if (!data.is_object()) {
            build.Fail(origin, "", "expected a scene object {\"name\", \"roots\"}, got " + Reader::KindOf(data));
            error = build.Error;
            return nullptr;
        }
        // Owns the finished roots until the scene adopts them; any early return destroys them with
        // this vector.
        std::vector<std::unique_ptr<Node>> roots;
        for (auto it = data.begin(); it != data.end() && !build.Failed(); ++it) {
            const std::string pointer = Reader::ChildPointer("", it.key());
            if (it.key() == "name") {
                // The "name" member may be absent, but if it is there it must equal the name the
                // scene was requested by.
                std::string fileName;
                JsonFieldReader::Error problem;
                if (!JsonFieldReader::ReadString(*it, pointer, fileName, problem)) build.Fail(origin, problem);
                else if (fileName != name)
                    build.Fail(origin, pointer, "scene is named '" + fileName + "' but was loaded as '" + name + "'");
            } else if (it.key() == "roots") {
                if (!it->is_array()) {
                    build.Fail(origin, pointer, "expected an array, got " + Reader::KindOf(*it));
                    break;
                }
                for (size_t i = 0; i < it->size() && !build.Failed(); ++i) {
                    std::unique_ptr<Node> root = BuildNode((*it)[i], Reader::ChildPointer(pointer, i), file, build, 0);
                    if (!root) break;
                    // The plain pointer is recorded before the unique_ptr is moved away. It stays
                    // valid because moving ownership does not move the node.
                    file.Roots.push_back(root.get());
                    roots.push_back(std::move(root));
                }
            } else {
                build.Fail(origin, pointer, "unknown scene member '" + it.key() + "'");
            }
        }
        // References are bound only after the last root is built, so a root may refer to one that
        // comes later in the file.
        if (build.Failed() || !BindReferences(file, build)) {
            error = build.Error;
            return nullptr;
        }
        // The scene is created only after building and binding have succeeded, so a failed load
        // never attaches nodes to a scene of the world. Roots are adopted in file order.
        auto scene = std::make_unique<Scene>(world, name);
        for (auto& root : roots) scene->AdoptRoot(std::move(root));
        return scene;
    } catch (const std::exception& e) {
        error = origin + ": internal error: " + e.what();
        return nullptr;
    }
}

std::unique_ptr<Node> SceneLoader::InstantiatePrefab(const std::string& resourcePath, std::string& error) {
    try {
        Build build;
        // There is no referring file, so an error about the resource path itself is reported
        // without an origin. BuildPrefabFile also binds the prefab's references, which leaves
        // nothing to bind here.
        std::unique_ptr<Node> root = BuildPrefabFile(resourcePath, nullptr, "", build, 0);
        if (!root) error = build.Error;
        return root;
    } catch (const std::exception& e) {
        error = "prefab '" + resourcePath + "': internal error: " + e.what();
        return nullptr;
    }
}

std::unique_ptr<Node> SceneLoader::BuildNodeFromJson(const json& data, const std::string& origin, std::string& error) {
    try {
        Build build;
        // The flag false makes the node built from `data` the single root, so "/" in a reference
        // means that node and longer paths start at its children.
        FileContext file{origin, false, {}, {}};
        std::unique_ptr<Node> root = BuildNode(data, "", file, build, 0);
        if (!root) {
            error = build.Error;
            return nullptr;
        }
        // The root must be recorded before binding, since ResolvePath starts from it.
        file.Roots.push_back(root.get());
        if (!BindReferences(file, build)) {
            error = build.Error;
            return nullptr;
        }
        return root;
    } catch (const std::exception& e) {
        error = origin + ": internal error: " + e.what();
        return nullptr;
    }
}

SceneSource MakeSceneSource(SceneLoader& loader) {
    // The loader is captured by reference and must outlive the returned function.
    return [&loader](World& world, const std::string& name, std::string& error) {
        return loader.LoadScene(world, name, error);
    };
}

// --- nodes ----------------------------------------------------------------------------------------

std::unique_ptr<Node> SceneLoader::BuildNode(const json& data, const std::string& pointer, FileContext& file,
                                             Build& build, int depth) {
    // Bounds the recursion through children. Entering a prefab file also adds one level, so a
    // chain of prefabs counts towards the same limit. A node exactly at the limit is still built.
    if (depth > MaxNodeDepth) {
        build.Fail(file.Origin, pointer, "nodes nested deeper than " + std::to_string(MaxNodeDepth));
        return nullptr;
    }
    if (!data.is_object()) {
        build.Fail(file.Origin, pointer, "expected a node object, got " + Reader::KindOf(data));
        return nullptr;
    }
    // Tested before "name", because an instance may carry both; its name then replaces that of the
    // prefab's root.
    if (data.contains("prefab")) return BuildPrefabInstance(data, pointer, file, build, depth);
    if (!data.contains("name")) {
        build.Fail(file.Origin, pointer, "a node needs a \"name\" or a \"prefab\"");
        return nullptr;
    }

    auto node = std::make_unique<Node>();
    // nlohmann::json keeps object members sorted by key, so the order written in the file has no
    // effect. "children" comes before "components", and so a node's children exist before its own
    // components are created.
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string& key = it.key();
        bool ok = true;
        if (Allowed(key, {"name", "active", "layer", "transform"})) {
            ok = ApplyNodeMember(*node, key, *it, pointer, file, build);
        } else if (key == "components") {
            ok = AddComponents(*node, *it, pointer, file, build);
        } else if (key == "children") {
            const std::string at = Reader::ChildPointer(pointer, key);
            if (!it->is_array()) {
                build.Fail(file.Origin, at, "expected an array, got " + Reader::KindOf(*it));
                return nullptr;
            }
            for (size_t i = 0; i < it->size() && ok; ++i) {
                std::unique_ptr<Node> child = BuildNode((*it)[i], Reader::ChildPointer(at, i), file, build, depth + 1);
                // A null child means that the error is already recorded, so the loop only has to
                // stop.
                ok = child != nullptr;
                if (child) node->AddChild(std::move(child));
            }
        } else {
            build.Fail(file.Origin, Reader::ChildPointer(pointer, key), "unknown node member '" + key + "'");
            ok = false;
        }
        // Returning drops the node with everything built below it. References already recorded for
        // it stay in file.Pending, but they are not bound, because each caller gives up on the
        // file after a failure.
        if (!ok) return nullptr;
    }
    return node;
}

std::unique_ptr<Node> SceneLoader::BuildPrefabInstance(const json& data, const std::string& pointer,
                                                       FileContext& file, Build& build, int depth) {
    // Unknown members are refused before the prefab file is opened. "components" is not in the
    // list: an instance changes the prefab's components through "overrides".
    for (auto it = data.begin(); it != data.end(); ++it)
        if (!Allowed(it.key(), {"prefab", "name", "active", "layer", "transform", "overrides", "children"})) {
            build.Fail(file.Origin, Reader::ChildPointer(pointer, it.key()),
                       "unknown prefab instance member '" + it.key() + "'");
            return nullptr;
        }
    const std::string prefabPointer = Reader::ChildPointer(pointer, "prefab");
    std::string resourcePath;
    JsonFieldReader::Error problem;
    if (!JsonFieldReader::ReadString(data["prefab"], prefabPointer, resourcePath, problem)) {
        build.Fail(file.Origin, problem);
        return nullptr;
    }
    // The root comes back with the prefab's own references already bound by the names in the
    // prefab file. Renaming nodes below therefore does not disturb them.
    std::unique_ptr<Node> root = BuildPrefabFile(resourcePath, &file, prefabPointer, build, depth);
    if (!root) return nullptr;

    // The instance's own members win over the prefab root's; overrides are written in this file and
    // so bind their references here.
    for (const char* key : {"name", "active", "layer", "transform"})
        if (auto it = data.find(key); it != data.end())
            if (!ApplyNodeMember(*root, key, *it, pointer, file, build)) return nullptr;
    // The flag false keeps name, active, layer and transform out of the top level of "overrides",
    // since the instance states those directly. This runs before the added children are built, so
    // overrides can reach only the prefab's own nodes.
    if (auto it = data.find("overrides"); it != data.end())
        if (!ApplyOverrides(*root, *it, Reader::ChildPointer(pointer, "overrides"), false, file, build, depth))
            return nullptr;
    // Nodes the instance adds after the prefab's own children (what a level puts on a platform rides
    // with it), written in this file like the overrides.
    if (auto it = data.find("children"); it != data.end()) {
        const std::string at = Reader::ChildPointer(pointer, "children");
        if (!it->is_array()) {
            build.Fail(file.Origin, at, "expected an array, got " + Reader::KindOf(*it));
            return nullptr;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            std::unique_ptr<Node> child = BuildNode((*it)[i], Reader::ChildPointer(at, i), file, build, depth + 1);
            if (!child) return nullptr;
            root->AddChild(std::move(child));
        }
    }
    return root;
}

// Opens the prefab file as a file of its own: separate origin, separate reference namespace, and
// binding finished before the root is returned. The depth and the prefab chain carry on from the
// caller, so limits and cycles are checked across files.
std::unique_ptr<Node> SceneLoader::BuildPrefabFile(const std::string& resourcePath, const FileContext* referrer,
                                                   const std::string& pointer, Build& build, int depth) {
    // Errors about the file itself are reported where it is named.
    auto failAtReferrer = [&](const std::string& message) {
        // With a referrer, the message points at the "prefab" member that named the file. Without
        // one, the bare message is stored, under the same rule that the first error wins.
        if (referrer) build.Fail(referrer->Origin, pointer, message);
        else if (!build.Failed()) build.Error = message;
        return nullptr;
    };
    std::string problem;
    auto path = _resources.ResolveResource(resourcePath, problem);
    if (!path) return failAtReferrer(problem);

    auto& chain = build.PrefabChain;
    // Only files still open count. If A contains B and B names A, the chain is A, B and the
    // message reads "prefab cycle: A -> B -> A". The same prefab used twice side by side is fine,
    // because it was popped in between.
    if (auto seen = std::find(chain.begin(), chain.end(), resourcePath); seen != chain.end()) {
        std::string cycle = "prefab cycle: ";
        for (auto it = seen; it != chain.end(); ++it) cycle += *it + " -> ";
        return failAtReferrer(cycle + resourcePath);
    }
    // Checked before the push, so at most MaxPrefabDepth prefab files are open at once.
    if (static_cast<int>(chain.size()) >= MaxPrefabDepth)
        return failAtReferrer("prefabs nested deeper than " + std::to_string(MaxPrefabDepth) + " at '" +
                              resourcePath + "'");

    FileContext file{_resources.DisplayName(*path), false, {}, {}};
    // The data belongs to the cache. Nested prefabs loaded during the build only add entries, so
    // the pointer holds until the cache is cleared.
    const json* data = _resources.LoadJson(*path, problem);
    if (!data) {
        // Compares with the exact text that Resources::LoadJson sets, so the two must change
        // together. A missing file is blamed on the place that names it; other problems, such as
        // invalid JSON, are reported against the prefab file itself.
        if (problem == "file not found")
            return failAtReferrer("prefab '" + resourcePath + "': file not found (" + file.Origin + ")");
        build.Fail(file.Origin, "", problem);
        return nullptr;
    }

    chain.push_back(resourcePath);
    std::unique_ptr<Node> root = BuildNode(*data, "", file, build, depth + 1);
    // Popped before the result is tested, so the chain is also balanced after a failed build.
    chain.pop_back();
    if (!root) return nullptr;
    file.Roots.push_back(root.get());
    // Bound here against this prefab's root alone, so its references cannot depend on who
    // instantiates it. References in the instance's overrides are bound later with the outer file,
    // and so replace the prefab's targets.
    if (!BindReferences(file, build)) return nullptr;
    return root;
}

// Shared by plain nodes, prefab instances and child overrides. The key must be one of name,
// active, layer or transform; the callers check that before they call.
bool SceneLoader::ApplyNodeMember(Node& node, const std::string& key, const json& value,
                                  const std::string& nodePointer, const FileContext& file, Build& build) {
    // The member's pointer is only spelled out for a message: most nodes have one of each member.
    static const std::string NoPointer;
    auto at = [&] { return Reader::ChildPointer(nodePointer, key); };
    JsonFieldReader::Error problem;
    if (key == "name") {
        std::string name;
        // The reader gets an empty pointer and only its message is used; the real pointer is built
        // by `at` when there is something to report.
        if (!JsonFieldReader::ReadString(value, NoPointer, name, problem))
            return build.Fail(file.Origin, at(), problem.Message);
        // Paths are the way data names nodes: a name must be one path segment.
        if (name.empty()) return build.Fail(file.Origin, at(), "expected a non-empty node name");
        // A slash would split the name into two segments, and no reference path could then reach
        // the node.
        if (name.find('/') != std::string::npos)
            return build.Fail(file.Origin, at(), "node name '" + name + "' must not contain '/'");
        node.SetName(std::move(name));
        return true;
    }
    if (key == "active") {
        bool active = true;
        if (!JsonFieldReader::ReadBool(value, NoPointer, active, problem))
            return build.Fail(file.Origin, at(), problem.Message);
        node.SetActive(active);
        return true;
    }
    if (key == "layer") {
        int layer = 0;
        if (value.is_string()) {
            // A negative result means that the name is not known.
            layer = Layers::NameToLayer(value.get<std::string>());
            if (layer < 0) return build.Fail(file.Origin, at(), "unknown layer '" + value.get<std::string>() + "'");
        } else if (value.is_number()) {
            if (!JsonFieldReader::ReadInt(value, NoPointer, layer, problem))
                return build.Fail(file.Origin, at(), problem.Message);
            // The number must fit an int first, which ReadInt checks, and then lie within the
            // layer range: 31 is accepted, 32 is refused.
            if (layer < 0 || layer >= Layers::Count)
                return build.Fail(file.Origin, at(), "layer " + std::to_string(layer) + " is outside 0..31");
        } else {
            return build.Fail(file.Origin, at(), "expected a layer name or index, got " + Reader::KindOf(value));
        }
        node.SetLayer(layer);
        return true;
    }
    // What is left must be the transform. The assert disappears in builds with NDEBUG, so a new
    // member needs its own branch above this line.
    assert(key == "transform");
    return ApplyTransform(node, value, nodePointer, file, build);
}

bool SceneLoader::ApplyTransform(Node& node, const json& value, const std::string& nodePointer,
                                 const FileContext& file, Build& build) {
    static const std::string NoPointer;
    const std::string_view key = "transform";
    if (!value.is_object())
        return build.Fail(file.Origin, Reader::ChildPointer(nodePointer, key),
                          "expected a transform {\"p\", \"r\", \"s\"}, got " + Reader::KindOf(value));
    // Only the members present are applied. A prefab instance that gives just "p" moves the root
    // and keeps the prefab's rotation and scale.
    for (auto it = value.begin(); it != value.end(); ++it) {
        auto at = [&] { return Reader::ChildPointer(Reader::ChildPointer(nodePointer, key), it.key()); };
        if (!Allowed(it.key(), {"p", "r", "s"}))
            return build.Fail(file.Origin, at(), "unknown transform member '" + it.key() + "', expected p, r or s");
        Vector3 v{};
        JsonFieldReader::Error problem;
        if (!JsonFieldReader::ReadVector3(*it, NoPointer, v, problem)) {
            JsonFieldReader::ReadVector3(*it, at(), v, problem);  // again, for the message's pointer
            return build.Fail(file.Origin, problem);
        }
        // "r" holds Euler angles, unlike NodeCloner, which copies the rotation directly.
        if (it.key() == "p") node.SetLocalPosition(v);
        else if (it.key() == "r") node.SetLocalEulerAngles(v);
        else node.SetLocalScale(v);
    }
    return true;
}

// --- components -----------------------------------------------------------------------------------

bool SceneLoader::AddComponents(Node& node, const json& value, const std::string& nodePointer, FileContext& file,
                                Build& build) {
    // Pointers are made only for messages and references: a node's components are most of what is read.
    auto listAt = [&] { return Reader::ChildPointer(nodePointer, "components"); };
    if (!value.is_array()) return build.Fail(file.Origin, listAt(), "expected an array, got " + Reader::KindOf(value));
    for (size_t i = 0; i < value.size(); ++i) {
        const json& entry = value[i];
        // Captures the index by value and builds the text only when called, so a component that
        // loads without messages or references costs no pointer strings.
        auto at = [&nodePointer, i] { return Reader::ChildPointer(Reader::ChildPointer(nodePointer, "components"), i); };
        if (!entry.is_object())
            return build.Fail(file.Origin, at(), "expected a component object, got " + Reader::KindOf(entry));
        auto type = entry.find("type");
        if (type == entry.end()) return build.Fail(file.Origin, at(), "a component needs a \"type\"");
        if (!type->is_string())
            return build.Fail(file.Origin, Reader::ChildPointer(at(), "type"),
                              "expected a string, got " + Reader::KindOf(*type));
        // Refers to the string inside the JSON data, which outlives this loop, so no copy is made.
        const std::string& typeName = type->get_ref<const std::string&>();
        std::unique_ptr<Component> component = _registry.Create(typeName);
        if (!component)
            return build.Fail(file.Origin, Reader::ChildPointer(at(), "type"),
                              "unknown component type '" + typeName + "'");
        // The node owns the component before its fields are read. If reading fails, the component
        // is not taken out again; it goes when BuildNode drops the whole node.
        Component* added = node.AddComponent(std::move(component));
        // The flag true lets the entry's "type" member pass, since it selects the component and
        // need not be one of its fields.
        if (!ReadFields(*added, typeName, entry, at, true, file, build)) return false;
    }
    return true;
}

// Used for new components and for overrides alike. Value fields are set at once, while references
// are only recorded in file.Pending, because the nodes they name may not be built yet.
bool SceneLoader::ReadFields(Component& component, const std::string& typeName, const json& value,
                             const JsonFieldReader::PointerSource& pointer, bool allowTypeMember, FileContext& file,
                             Build& build) {
    if (!value.is_object())
        return build.Fail(file.Origin, pointer(), "expected an object of fields, got " + Reader::KindOf(value));
    JsonFieldReader reader(value, pointer, file.Pending);
    // The component drives the reading: it presents its fields by name and the reader looks each
    // one up in `value`.
    component.VisitFields(reader);
    // Runs after the visit, when the names of the component's fields are known; a member left
    // over, such as a misspelt one, becomes an error. In overrides the type is the key of the
    // entry, so "type" gets no exemption there.
    if (allowTypeMember) reader.CheckUnknownMembers(typeName, {"type"});
    else reader.CheckUnknownMembers(typeName);
    return reader.Failed() ? build.Fail(file.Origin, reader.FirstError()) : true;
}

// --- overrides ------------------------------------------------------------------------------------

bool SceneLoader::ApplyOverrides(Node& node, const json& value, const std::string& pointer, bool nodeMembers,
                                 FileContext& file, Build& build, int depth) {
    // Each level of child overrides adds one to the depth of the instance, under the same limit as
    // nodes.
    if (depth > MaxNodeDepth)
        return build.Fail(file.Origin, pointer, "overrides nested deeper than " + std::to_string(MaxNodeDepth));
    if (!value.is_object()) return build.Fail(file.Origin, pointer, "expected an object, got " + Reader::KindOf(value));
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        // At the top level of an instance `nodeMembers` is false, so these keys fall through to
        // the unknown member error. For the children named below it is true.
        if (nodeMembers && Allowed(key, {"name", "active", "layer", "transform"})) {
            if (!ApplyNodeMember(node, key, *it, pointer, file, build)) return false;
            continue;
        }
        const std::string at = Reader::ChildPointer(pointer, key);
        if (key == "components") {
            if (!it->is_object())
                return build.Fail(file.Origin, at, "expected an object of component types, got " + Reader::KindOf(*it));
            for (auto entry = it->begin(); entry != it->end(); ++entry) {
                const std::string& typeName = entry.key();
                const std::string entryPointer = Reader::ChildPointer(at, typeName);
                // Separates a type that does not exist from one this node merely lacks; the latter
                // gets its own message below.
                if (!_registry.Has(typeName))
                    return build.Fail(file.Origin, entryPointer, "unknown component type '" + typeName + "'");
                Component* target = nullptr;
                // The first component with this type name is taken, so further components of the
                // same type on the node cannot be reached by overrides.
                for (size_t i = 0; i < node.ComponentCount() && !target; ++i)
                    if (_registry.NameOf(*node.ComponentAt(i)) == typeName) target = node.ComponentAt(i);
                if (!target)
                    return build.Fail(file.Origin, entryPointer,
                                      "node '" + node.Name() + "' has no component '" + typeName + "' to override");
                // References read here join the pending list of the file that contains the
                // override, so their paths are resolved in that file and not in the prefab.
                if (!ReadFields(*target, typeName, *entry, [&entryPointer] { return entryPointer; }, false, file,
                                build))
                    return false;
            }
        } else if (key == "children") {
            if (!it->is_object())
                return build.Fail(file.Origin, at, "expected an object of child names, got " + Reader::KindOf(*it));
            for (auto entry = it->begin(); entry != it->end(); ++entry) {
                const std::string entryPointer = Reader::ChildPointer(at, entry.key());
                // Find takes a path, so a key such as "Arm/Hand" reaches a grandchild directly. An
                // empty key is refused here as a missing child.
                Node* child = entry.key().empty() ? nullptr : node.Find(entry.key());
                if (!child)
                    return build.Fail(file.Origin, entryPointer,
                                      "node '" + node.Name() + "' has no child '" + entry.key() + "' to override");
                // The recursion allows node members, so a child of the prefab can be renamed,
                // moved or switched off as well as have its components changed.
                if (!ApplyOverrides(*child, *entry, entryPointer, true, file, build, depth + 1)) return false;
            }
        } else {
            return build.Fail(file.Origin, at, "unknown override member '" + key + "'");
        }
    }
    return true;
}

// --- references -----------------------------------------------------------------------------------

bool SceneLoader::BindReferences(FileContext& file, Build& build) {
    // Runs once the file's tree is complete, with overrides applied. Paths are therefore matched
    // against the final names, and a renamed node is found by its new name only.
    for (const JsonFieldReader::PendingReference& reference : file.Pending) {
        if (reference.Target.empty()) {
            // An empty target is a deliberate null reference, so it clears the field and is not an
            // error.
            reference.Bind(reference.Slot, nullptr);
            continue;
        }
        std::string problem;
        Node* node = ResolvePath(file.Roots, file.IsScene, reference.Target, problem);
        if (!node) return build.Fail(file.Origin, reference.Pointer, problem);
        // The node was found, but binding fails when it lacks the component type the field asks
        // for.
        if (!reference.Bind(reference.Slot, node))
            return build.Fail(file.Origin, reference.Pointer,
                              "node '" + reference.Target + "' has no component '" + _registry.NameOf(*reference.Type) +
                                  "'");
    }
    // Cleared only after each reference has been bound. After a failure the list stays filled, but
    // the whole build is given up.
    file.Pending.clear();
    return true;
}

}  // namespace Engine
