// SceneLoadNotice.cpp -- the failed-scene panel, driven by the world's failure count.
#include "ui/SceneLoadNotice.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "ui/SaveNotice.h"

namespace Game::UI::Models {

void SceneLoadNotice::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Reference(visitor, "_panel", _panel);
    Engine::Fields::Reference(visitor, "_text", _text);
}

void SceneLoadNotice::Start() {
    // Failures before this scene loaded belong to the scene that did load; only later ones are told.
    _shownFailures = GetWorld().SceneLoadFailures();
    if (_panel) _panel->SetActive(false);
}

void SceneLoadNotice::Update() {
    const Engine::World& world = GetWorld();
    if (world.SceneLoadFailures() == _shownFailures) return;
    _shownFailures = world.SceneLoadFailures();
    if (_panel && _text) ShowWrappedNotice(*_panel, *_text, Heading + world.SceneLoadError(), Padding);
}

}  // namespace Game::UI::Models
