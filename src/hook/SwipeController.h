// SwipeController.h -- measures one press-and-release stroke of the pointer and announces it as a swipe.
#pragma once

#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "hook/SwipeData.h"

namespace Game::Controllers {

/// While active, records the world points under the press and the release of the primary pointer and,
/// on release, sorts the stroke into one of eight directions and raises OnSwipe. The points are taken
/// ScreenDepth units from the main camera: behind it, so they move opposite to the finger, and the
/// stroke (press minus release) points the way the finger went (right and up positive for a camera
/// looking along +z). Taps are not its business: the hook controller reads press and release itself.
class SwipeController : public Engine::Component {
public:
    static constexpr float ScreenDepth = -3;
    static constexpr float DefaultMinDistanceForSwipe = 20;

    /// Shared by every controller. Subscribe with an owner (`OnSwipe.Subscribe(handler, this)`): the list
    /// outlives scenes, and a handler whose owner is destroyed is dropped instead of called.
    static Engine::BasicEvent<SwipeData> OnSwipe;
    /// The (dx, dy) of the last stroke that raised OnSwipe, in world units; readers may overwrite it.
    static Engine::Vector2 swipeDir;

    /// World points of the last press and release; a press sets both.
    Engine::Vector3 fingerDownPosition;
    Engine::Vector3 fingerUpPosition;
    /// World units; a stroke must move further than this on either axis. Authored.
    float minDistanceForSwipe = DefaultMinDistanceForSwipe;

    /// Switched on while a hooked obstacle waits for its throw; off, presses and releases are not recorded.
    /// Switched on in the middle of a stroke (pressed while the hook was still flying), it measures that
    /// stroke from where it began, never from an older press.
    void Enable() { _isActive = true; }
    void Disable() { _isActive = false; }
    bool IsActive() const { return _isActive; }

    /// Raises OnSwipe with the x and y of the press and release points.
    void SendSwipe(SwipeDirection direction);
    /// Sorts the current press and release into a direction, stores swipeDir, raises OnSwipe and then
    /// collapses the release onto the press, so the same stroke never fires twice. A stroke within
    /// minDistanceForSwipe on both axes changes nothing.
    void DetectSwipe();

    float HorizontalMovementDistance() const;
    float VerticalMovementDistance() const;
    bool SwipeDistanceCheckMet() const;
    bool IsVerticalSwipe() const;
    bool IsCrossDownSwipe() const;

    /// "minDistanceForSwipe".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Update() override;

private:
    float Dx() const { return fingerDownPosition.x - fingerUpPosition.x; }
    float Dy() const { return fingerDownPosition.y - fingerUpPosition.y; }
    /// False, with a log line, when the scene has no camera to convert through.
    bool ScreenToWorld(Engine::Vector2 screen, Engine::Vector3& world) const;

    bool _isActive = false;
    // The stroke under way is followed whatever the switch says, so that a detector switched on
    // mid-stroke knows where the finger went down. Pending: pressed, not yet measured; measured: the
    // press is in fingerDownPosition.
    Engine::Vector2 _strokeStart;
    bool _strokePending = false;
    bool _strokeMeasured = false;
};

}  // namespace Game::Controllers
