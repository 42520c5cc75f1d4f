// LevelWaveUI.cpp -- building the wave markers and moving the current one along.
#include "hook/LevelWaveUI.h"

#include <string>

#include "engine/di/Container.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"
#include "startup/BNUtils.h"
#include "ui/SpriteSwatch.h"

namespace Game::UI::Models {

using Engine::UI::Image;
using Engine::UI::RectTransform;
using Helpers::UI::SpriteSwatch;

// Builds a row of wave markers and moves the current look along it as stages complete. Awake
// subscribes to the level manager, so Installer has to run first. InitializeUI fills _waveImages
// through CreateMarker and points _currentImage at the first marker; OnStageCompleted then
// advances that pointer until it is null.
void LevelWaveUI::Installer(Game::Managers::LevelManager* levelManager) { _levelManager = levelManager; }

void LevelWaveUI::Inject(Engine::Di::Container& container) { container.Inject(*this, &LevelWaveUI::Installer); }

void LevelWaveUI::Awake() {
    if (_levelManager) {
        _levelManager->OnStageCompleted.Subscribe([this] { OnStageCompleted(); }, this);
        // Whichever wakes first, this row or the level's build, the row follows the level.
        _levelManager->OnLevelInitialized.Subscribe([this] { InitializeUI(); }, this);
    }
    // Covers a level that was built before this row woke; with no level yet the row stays empty
    // until OnLevelInitialized rebuilds it.
    InitializeUI();
}

void LevelWaveUI::InitializeUI() {
    // Markers of an earlier build go, or the row would show every wave twice.
    for (Image* marker : _waveImages)
        if (marker) GetWorld().Destroy(&marker->GetNode());
    // Both the list and the current pointer are reset before the early returns below, so neither
    // keeps a destroyed marker when there is no level or template.
    _waveImages.clear();
    _currentImage = nullptr;

    const LevelSystem::Level* level = _levelManager ? _levelManager->CurrentLevel : nullptr;
    if (!level || !_templateImage) {
        if (!_templateImage) Helpers::BNUtils::Log(*this, "_templateImage is not set; no wave markers", this);
        return;
    }
    std::vector<LevelSystem::LevelWave*> waves;
    level->GetNode().GetComponentsInChildren<LevelSystem::LevelWave>(waves);
    for (size_t i = 0; i < waves.size(); ++i) {
        Image* marker = CreateMarker(i);
        SpriteSwatch::Apply(*marker, _uncompletedSprite, false);
        _waveImages.push_back(marker);
    }
    // Lays the row out now, with all markers added, instead of waiting for a later layout pass.
    if (auto* row = GetNode().GetComponent<RectTransform>()) Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*row);
    if (_waveImages.empty()) return;
    _currentImage = _waveImages.front();
    SpriteSwatch::Apply(*_currentImage, _currentSprite, false);
}

// With three markers, the first call completes marker 0 and makes 1 current; the third completes
// marker 2 and leaves _currentImage null, so further calls do nothing.
void LevelWaveUI::OnStageCompleted() {
    if (!_currentImage) return;
    SpriteSwatch::Apply(*_currentImage, _completedSprite, false);
    Image* next = nullptr;
    // Writing i + 1 < size keeps the lookup in range and leaves next null for the last marker;
    // size - 1 would wrap round on an empty list.
    for (size_t i = 0; i + 1 < _waveImages.size(); ++i)
        if (_waveImages[i] == _currentImage) next = _waveImages[i + 1];
    _currentImage = next;
    if (next) SpriteSwatch::Apply(*next, _currentSprite, false);
}

// Copies the template property by property, so a new visual setting on the template reaches the
// markers only if it is copied here too.
Image* LevelWaveUI::CreateMarker(size_t index) {
    const Engine::Node& templateNode = _templateImage->GetNode();
    auto node = std::make_unique<Engine::Node>(templateNode.Name() + "_" + std::to_string(index));
    node->SetLocalScale(templateNode.LocalScale());
    if (const auto* from = templateNode.GetComponent<RectTransform>()) {
        auto* rect = node->AddComponent<RectTransform>();
        rect->SetAnchors(from->AnchorMin(), from->AnchorMax());
        rect->SetPivot(from->Pivot());
        rect->SetSizeDelta(from->SizeDelta());
        rect->SetAnchoredPosition(from->AnchoredPosition());
    }
    auto* image = node->AddComponent<Image>();
    image->SetSprite(_templateImage->Sprite());
    image->SetColor(_templateImage->GetColor());
    image->SetRaycastTarget(_templateImage->RaycastTarget());
    image->SetPreserveAspect(_templateImage->PreserveAspect());
    node->SetActive(true);
    // Ownership of the node passes to this row; the image pointer stays valid because the move
    // transfers the pointer, not the node.
    GetNode().AddChild(std::move(node));
    return image;
}

void LevelWaveUI::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Reference(visitor, "_templateImage", _templateImage);
    Engine::Fields::Reference(visitor, "_completedSprite", _completedSprite);
    Engine::Fields::Reference(visitor, "_currentSprite", _currentSprite);
    Engine::Fields::Reference(visitor, "_uncompletedSprite", _uncompletedSprite);
}

}  // namespace Game::UI::Models
