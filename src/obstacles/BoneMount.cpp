// BoneMount.cpp -- the one move of a piece of gear under its bone.
#include "obstacles/BoneMount.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"

namespace Game::Obstacles {

void BoneMount::Start() {
    Engine::Node& node = GetNode();
    if (!_bone || _bone == &node || _bone->IsDescendantOf(&node) || node.Parent() == _bone) return;
    // The authored transform is the pose on the bone, so it is kept as local, not as world.
    node.SetParent(_bone, false);
}

void BoneMount::VisitFields(Engine::FieldVisitor& visitor) { Engine::Fields::Reference(visitor, "_bone", _bone); }

}  // namespace Game::Obstacles
