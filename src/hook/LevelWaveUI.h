// LevelWaveUI.h -- the wave progress row: one marker per wave, showing done, current and coming waves.
#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace Engine::UI {
class Image;
}
namespace Game::Managers {
class LevelManager;
}

namespace Game::UI::Models {

/// On a row (a HorizontalLayoutGroup) of the in-game display. As the scene loads it subscribes to
/// the wave-completed event and builds one copy of `_templateImage` per wave of the loaded level, in
/// node order (or, when the level is built after that, as it is built), so the scene's first drawn
/// frame already shows the row. The marker of the current wave shows `_currentSprite`, earlier ones `_completedSprite`,
/// later ones `_uncompletedSprite`. The sprites are swatches (see Helpers::UI::SpriteSwatch); the
/// template is a hidden marker under the row.
class LevelWaveUI : public Engine::Component {
public:
    void Installer(Game::Managers::LevelManager* levelManager);
    void Inject(Engine::Di::Container& container) override;

    /// Rebuilds the markers from the current level; a second call replaces the first set.
    void InitializeUI();
    /// The current marker is done; the next one, if any, becomes current.
    void OnStageCompleted();

    /// The markers in wave order.
    const std::vector<Engine::UI::Image*>& WaveImages() const { return _waveImages; }
    /// The marker of the current wave; null before InitializeUI and after the last wave.
    Engine::UI::Image* CurrentImage() const { return _currentImage; }

    /// "_templateImage", "_completedSprite", "_currentSprite", "_uncompletedSprite".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    /// A new marker under this node, looking like the template.
    Engine::UI::Image* CreateMarker(size_t index);

    Game::Managers::LevelManager* _levelManager = nullptr;
    std::vector<Engine::UI::Image*> _waveImages;
    Engine::UI::Image* _currentImage = nullptr;
    Engine::UI::Image* _templateImage = nullptr;
    Engine::UI::Image* _completedSprite = nullptr;
    Engine::UI::Image* _currentSprite = nullptr;
    Engine::UI::Image* _uncompletedSprite = nullptr;
};

}  // namespace Game::UI::Models
