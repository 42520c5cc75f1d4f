// Elevator.h -- a platform that comes down into place with its wave and then bobs for ever.
#pragma once

#include "engine/tween/Tween.h"
#include "obstacles/ObstacleBase.h"

namespace Game::Obstacles {

/// Raised 10 units until its wave starts, then down into place over 2 s, then up and down by _height
/// every _speed seconds for good. Hooking it only highlights it: the rope comes straight back, it never
/// dies and it keeps bobbing. Once its wave is over it is hauled back up out of the player's way.
class Elevator : public ObstacleBase {
public:
    static constexpr float RaiseHeight = 10.0f;
    static constexpr float DescendTime = 2.0f;

    bool AutoPullBack() const override;
    /// Scenery, whatever its MustDead.
    ObstacleFamily Family() const override;
    void Initialize() override;
    void WaveStart() override;
    /// The base Disable, then the bob stops and the platform is hauled up out of sight.
    void Disable() override;
    /// "raised", "descending", "bobbing", "leaving".
    ObstacleStatus Status() const override;

    /// Base fields, then "_height", "_speed".
    void VisitFields(Engine::FieldVisitor& visitor) override;

    bool IsBobbing() const { return _bob.IsActive(); }
    /// How far below its place the bob takes it.
    float Height() const { return _height; }

private:
    float _height = 1.5f;
    float _speed = 2.0f;
    Engine::Tween _descend;
    Engine::Tween _bob;
    Engine::Tween _haul;
};

}  // namespace Game::Obstacles
