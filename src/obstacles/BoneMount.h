// BoneMount.h -- puts a piece of gear under a bone of its character's rig, so it goes where the bone goes.
#pragma once

#include "engine/scene/Component.h"

namespace Engine {
class Node;
}

namespace Game::Obstacles {

/// Gear drawn on a character (a helmet, a shoulder plate, a launcher tube) sits under the character's
/// root in data; at Start, before the first frame it is drawn in, it moves under `_bone`, its authored
/// transform now read as the pose relative to that bone. Animated, the bone carries it along; limp, it
/// falls with the bone. It is a one-off move, so it costs nothing per frame. Without a bone it stays
/// where it is. (Not at Awake: waking walks the character's children, and moving one of them then
/// would make the walk skip its sibling.)
class BoneMount : public Engine::Component {
public:
    Engine::Node* Bone() const { return _bone; }

    /// "_bone".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Start() override;

private:
    Engine::Node* _bone = nullptr;
};

}  // namespace Game::Obstacles
