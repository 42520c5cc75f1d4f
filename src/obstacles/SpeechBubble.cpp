// SpeechBubble.cpp -- the bubble's turn towards the camera.
#include "obstacles/SpeechBubble.h"

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace Game::Hostage {

void SpeechBubble::LateUpdate() {
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return;
    Engine::Node& node = GetNode();
    const Engine::Vector3 position = node.Position();
    // Turned like the camera looks: the bubble's face is square to the view.
    node.LookAt(position + (position - camera->GetNode().Position()));
}

}  // namespace Game::Hostage
