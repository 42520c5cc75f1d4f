// LevelProgressItem.h -- one authored progress marker that shows done, current or coming.
#pragma once

#include "engine/scene/Component.h"

namespace Engine::UI {
class Image;
}

namespace Game::UI::Models {

/// A marker laid out by hand in the scene (LevelWaveUI builds its own instead). Each setter gives
/// `_imageComponent` the matching sprite swatch and resizes it to that sprite's native size.
class LevelProgressItem : public Engine::Component {
public:
    void SetCompleted();
    void SetCurrent();
    void SetUnCompleted();

    /// "_completedSprite", "_currentSprite", "_uncompletedSprite", "_imageComponent".
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    void Show(const Engine::UI::Image* sprite);

    Engine::UI::Image* _completedSprite = nullptr;
    Engine::UI::Image* _currentSprite = nullptr;
    Engine::UI::Image* _uncompletedSprite = nullptr;
    Engine::UI::Image* _imageComponent = nullptr;
};

}  // namespace Game::UI::Models
