// LevelProgressItem.cpp -- switching an authored marker between its three looks.
#include "hook/LevelProgressItem.h"

#include "engine/scene/Fields.h"
#include "engine/ui/Image.h"
#include "ui/SpriteSwatch.h"

namespace Game::UI::Models {

// Shows one of three authored sprites on a single image: each setter passes its sprite to Show,
// which does nothing when no image is assigned. No state is remembered, so the last call decides
// the look and the setters may come in any order.
void LevelProgressItem::SetCompleted() { Show(_completedSprite); }
void LevelProgressItem::SetCurrent() { Show(_currentSprite); }
void LevelProgressItem::SetUnCompleted() { Show(_uncompletedSprite); }

void LevelProgressItem::Show(const Engine::UI::Image* sprite) {
    if (_imageComponent) Helpers::UI::SpriteSwatch::Apply(*_imageComponent, sprite, true);
}

// These keys must match the authored scene data.
void LevelProgressItem::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Reference(visitor, "_completedSprite", _completedSprite);
    Engine::Fields::Reference(visitor, "_currentSprite", _currentSprite);
    Engine::Fields::Reference(visitor, "_uncompletedSprite", _uncompletedSprite);
    Engine::Fields::Reference(visitor, "_imageComponent", _imageComponent);
}

}  // namespace Game::UI::Models
