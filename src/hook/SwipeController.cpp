// SwipeController.cpp -- stroke recording and the eight-way classification of the throwing swipe.
#include "hook/SwipeController.h"

#include <cmath>

#include "engine/input/PointerInput.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/World.h"
#include "startup/BNUtils.h"

namespace Game::Controllers {

Engine::BasicEvent<SwipeData> SwipeController::OnSwipe;
Engine::Vector2 SwipeController::swipeDir;

void SwipeController::SendSwipe(SwipeDirection direction) {
    const SwipeData data{{fingerDownPosition.x, fingerDownPosition.y}, {fingerUpPosition.x, fingerUpPosition.y}, direction};
    OnSwipe.Invoke(data);
}

float SwipeController::HorizontalMovementDistance() const { return std::fabs(Dx()); }

float SwipeController::VerticalMovementDistance() const { return std::fabs(Dy()); }

bool SwipeController::SwipeDistanceCheckMet() const {
    return VerticalMovementDistance() > minDistanceForSwipe || HorizontalMovementDistance() > minDistanceForSwipe;
}

bool SwipeController::IsVerticalSwipe() const { return VerticalMovementDistance() > minDistanceForSwipe; }

bool SwipeController::IsCrossDownSwipe() const {
    return IsVerticalSwipe() && HorizontalMovementDistance() > minDistanceForSwipe && Dy() <= 0;
}

void SwipeController::DetectSwipe() {
    if (!SwipeDistanceCheckMet()) return;
    const float dx = Dx();
    const float dy = Dy();
    SwipeDirection direction;
    if (!IsVerticalSwipe())
        direction = dx > 0 ? SwipeDirection::Right : SwipeDirection::Left;
    else if (IsCrossDownSwipe())
        direction = dx < 0 ? SwipeDirection::LeftDown : SwipeDirection::RightDown;
    else if (dy <= 0)
        direction = SwipeDirection::Down;
    else if (HorizontalMovementDistance() > minDistanceForSwipe)
        direction = dx > 0 ? SwipeDirection::RightUp : SwipeDirection::LeftUp;
    else
        direction = SwipeDirection::Up;
    swipeDir = {dx, dy};
    SendSwipe(direction);
    fingerUpPosition = fingerDownPosition;
}

void SwipeController::Update() {
    const Engine::PointerState& pointer = GetWorld().GetSystem<Engine::PointerInput>().Pointer();
    // A press and release inside one frame show both edges; the press comes first.
    if (pointer.WentDown()) {
        _strokeStart = pointer.Position();
        _strokePending = true;
        _strokeMeasured = false;
    }
    // The press is measured when the detector first sees it switched on: at once, or later in the
    // stroke when the detector was switched on while the finger was already down.
    if (_isActive && _strokePending) {
        _strokePending = false;
        Engine::Vector3 point;
        if (ScreenToWorld(_strokeStart, point)) {
            fingerDownPosition = point;
            fingerUpPosition = point;
            _strokeMeasured = true;
            DetectSwipe();
        }
    }
    if (!pointer.WentUp()) return;
    // Only a release whose own press was measured counts; an older press would read the stroke wrongly.
    const bool measured = _isActive && _strokeMeasured;
    _strokePending = false;
    _strokeMeasured = false;
    Engine::Vector3 point;
    if (measured && ScreenToWorld(pointer.Position(), point)) {
        fingerUpPosition = point;
        DetectSwipe();
    }
}

bool SwipeController::ScreenToWorld(Engine::Vector2 screen, Engine::Vector3& world) const {
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) {
        Helpers::BNUtils::Log(*this, "No main camera, the stroke is not measured", this);
        return false;
    }
    world = camera->ScreenToWorldPoint(screen.x, screen.y, ScreenDepth);
    return true;
}

void SwipeController::VisitFields(Engine::FieldVisitor& visitor) { visitor.Visit("minDistanceForSwipe", minDistanceForSwipe); }

}  // namespace Game::Controllers
