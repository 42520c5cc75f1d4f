// NodeCloner.cpp -- a template written as node data, built again by the loader, references re-aimed.
#include "engine/scene/NodeCloner.h"

#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/di/Container.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/JsonFieldWriter.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {

using nlohmann::json;

/// Writes the value fields; references are left to the second pass, which can aim them at copies.
class ValueWriter final : public FieldVisitor {
public:
    // The writer fills the caller's JSON object, so that object must outlive this visitor;
    // Describe gives each component a new one.
    explicit ValueWriter(json& object) : _writer(object) {}

    void Visit(const char* name, bool& value) override { _writer.Visit(name, value); }
    void Visit(const char* name, int& value) override { _writer.Visit(name, value); }
    void Visit(const char* name, float& value) override { _writer.Visit(name, value); }
    void Visit(const char* name, double& value) override { _writer.Visit(name, value); }
    void Visit(const char* name, std::string& value) override { _writer.Visit(name, value); }
    void Visit(const char* name, Vector2& value) override { _writer.Visit(name, value); }
    void Visit(const char* name, Vector3& value) override { _writer.Visit(name, value); }
    void Visit(const char* name, Color& value) override { _writer.Visit(name, value); }
    void Visit(const char* name, std::vector<int>& value) override { _writer.Visit(name, value); }
    void Visit(const char* name, std::vector<float>& value) override { _writer.Visit(name, value); }
    void Visit(const char* name, std::vector<std::string>& value) override { _writer.Visit(name, value); }
    void Visit(const char* name, std::vector<Vector3>& value) override { _writer.Visit(name, value); }
    void VisitEnum(const char* name, int& value, const EnumNames& names) override {
        _writer.VisitEnum(name, value, names);
    }
    // Left empty so that the description has no member for a reference. Finish sets these fields
    // once the copied nodes exist.
    void VisitReference(const char*, const ReferenceField&) override {}
    void VisitReferenceList(const char*, const ReferenceListField&) override {}
    void VisitNullable(const char* name, const NullableField& field) override { _writer.VisitNullable(name, field); }
    void VisitRecordList(const char* name, const RecordListField& field) override {
        _writer.VisitRecordList(name, field);
    }
    void VisitMap(const char* name, const MapField& field) override { _writer.VisitMap(name, field); }

private:
    JsonFieldWriter _writer;
};

using Targets = std::vector<std::vector<Node*>>;

/// The targets of every reference field of a component, in visiting order.
class ReferenceReader final : public SkippingFieldVisitor {
public:
    explicit ReferenceReader(Targets& targets) : _targets(targets) {}

    // A single reference takes exactly one entry, whatever target Current returns, so that the
    // entry index keeps matching the field's place in the visiting order.
    void VisitReference(const char*, const ReferenceField& field) override {
        _targets.push_back({field.Current(field.Slot)});
    }
    // A whole list is one entry. An empty list still pushes an empty entry; without it, the fields
    // visited later would receive the targets of their neighbours.
    void VisitReferenceList(const char*, const ReferenceListField& field) override {
        std::vector<Node*> list;
        for (size_t i = 0; i < field.Count(field.Slot); ++i) list.push_back(field.At(field.Slot, i));
        _targets.push_back(std::move(list));
    }

private:
    Targets& _targets;
};

using NodeMap = std::unordered_map<const Node*, Node*>;

/// Assigns the recorded targets, each one inside the template replaced by its copy.
class ReferenceAssigner final : public SkippingFieldVisitor {
public:
    ReferenceAssigner(const Targets& targets, const NodeMap& copies) : _targets(targets), _copies(copies) {}

    // Takes the next entry for the next field, which relies on original and duplicate visiting the
    // same reference fields in the same order. If the entries run out, the field stays as the
    // loader built it.
    void VisitReference(const char*, const ReferenceField& field) override {
        if (_next >= _targets.size()) return;
        const std::vector<Node*>& target = _targets[_next++];
        field.Assign(field.Slot, target.empty() ? nullptr : Map(target.front()));
    }
    void VisitReferenceList(const char*, const ReferenceListField& field) override {
        if (_next >= _targets.size()) return;
        // Clearing first keeps the recorded targets from being added behind elements already in
        // the list. The entry holds its own pointers, so clearing the field does not touch it.
        field.Clear(field.Slot);
        for (Node* target : _targets[_next++]) field.Append(field.Slot, Map(target));
    }

private:
    // A node outside the template is not in the map and comes back unchanged. The same goes for
    // nullptr, as the map's keys are addresses of real nodes.
    Node* Map(Node* node) const {
        auto found = _copies.find(node);
        return found == _copies.end() ? node : found->second;
    }

    const Targets& _targets;
    const NodeMap& _copies;
    // Shared by both visit methods, so single and list fields advance through one common sequence.
    size_t _next = 0;
};

// Produces the members SceneLoader::BuildNode accepts for a plain node. "name" is present and
// "prefab" is not, so a template that came from a prefab is described expanded. The loader's rules
// apply to the result: a node name that is empty or contains '/' makes the build fail.
json Describe(Node& node) {
    json components = json::array();
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* component = node.ComponentAt(i);
        json entry = json::object();
        ValueWriter writer(entry);
        component->VisitFields(writer);
        // Set after the fields, so the type name stands even if a field wrote a member called
        // "type". The loader creates the component from it.
        entry["type"] = component->TypeName();
        components.push_back(std::move(entry));
    }
    json children = json::array();
    for (size_t i = 0; i < node.ChildCount(); ++i) children.push_back(Describe(*node.Child(i)));
    return json{{"name", node.Name()},
                {"active", node.ActiveSelf()},
                {"layer", node.Layer()},
                {"components", std::move(components)},
                {"children", std::move(children)}};
}

/// The loader builds the same tree shape from Describe, so the two trees pair up child by child.
void Pair(const Node& source, Node& copy, NodeMap& copies) {
    // Example: a template T with children A and B gives T, A and B each an entry for its copy. A
    // reference from A to its later sibling B can then be mapped while A is being finished.
    copies[&source] = &copy;
    for (size_t i = 0; i < source.ChildCount() && i < copy.ChildCount(); ++i)
        Pair(*source.Child(i), *copy.Child(i), copies);
}

/// Transforms exactly (no round trip through Euler angles), enabled flags and references.
void Finish(Node& source, Node& copy, const NodeMap& copies) {
    // The description has no "transform" member, so the copy's local transform comes from these
    // three calls alone.
    copy.SetLocalPosition(source.LocalPosition());
    copy.SetLocalRotation(source.LocalRotation());
    copy.SetLocalScale(source.LocalScale());
    for (size_t i = 0; i < source.ComponentCount() && i < copy.ComponentCount(); ++i) {
        Component* original = source.ComponentAt(i);
        Component* duplicate = copy.ComponentAt(i);
        Targets targets;
        ReferenceReader reader(targets);
        // The targets must be complete before the assigner walks the duplicate, because it reads
        // this same vector by reference.
        original->VisitFields(reader);
        ReferenceAssigner assigner(targets, copies);
        duplicate->VisitFields(assigner);
        // The enabled flag is not part of the description either, so it is carried over here.
        duplicate->SetEnabled(original->Enabled());
    }
    for (size_t i = 0; i < source.ChildCount() && i < copy.ChildCount(); ++i)
        Finish(*source.Child(i), *copy.Child(i), copies);
}

}  // namespace

std::unique_ptr<Node> NodeCloner::Clone(Node& source, std::string& error) {
    // A template that belongs to no scene has no world of its own to ask, so the current world is
    // used, if there is one.
    World* world = source.GetScene() ? &source.GetScene()->GetWorld() : World::CurrentOrNull();
    SceneLoader* loader = world ? world->ProjectContainer().TryResolve<SceneLoader>() : nullptr;
    if (!loader) {
        error = "no SceneLoader is bound to copy '" + source.Path() + "' with";
        return nullptr;
    }
    // The loader returns a detached tree, or null with `error` already filled in. The origin text
    // "copy of ..." leads its messages, so they name the template.
    std::unique_ptr<Node> copy = loader->BuildNodeFromJson(Describe(source), "copy of " + source.Path(), error);
    if (!copy) return nullptr;
    NodeMap copies;
    // The whole tree is paired before any references are assigned. Finishing nodes while pairing
    // would leave references to nodes not yet reached aimed at the template.
    Pair(source, *copy, copies);
    Finish(source, *copy, copies);
    return copy;
}

}  // namespace Engine
