// SkinThumbnails.cpp -- frames each skin's model and queues its picture.
#include "ui/SkinThumbnails.h"

#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Thumbnails.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneLoader.h"
#include "hook/ArrowSkinController.h"
#include "hook/GloveSkinController.h"

namespace Game::UI::Models {

namespace {
// From above and behind the knuckles, as the player sees the back of the hand.
const Engine::ThumbnailFraming GloveView{{0.35f, -0.8f, 0.55f}, Engine::Color::Clear()};
// Side on, a little from above: the head's outline reads best.
const Engine::ThumbnailFraming ArrowView{{-1, -0.45f, 0.25f}, Engine::Color::Clear()};
// Onto the dial from above the wrist.
const Engine::ThumbnailFraming WatchView{{0.15f, -1, 0.55f}, Engine::Color::Clear()};
}  // namespace

void SkinThumbnails::RequestAll(Engine::Thumbnails& thumbnails, Engine::SceneLoader* loader, Engine::Node& holder,
                                Game::Models::GloveSkinController* gloves, Game::Models::ArrowSkinController* arrows,
                                std::vector<Game::Models::Shop::WatchData>* watches) {
    if (gloves && loader) {
        bool missing = false;
        for (const auto& glove : gloves->GetGloveData()) missing = missing || !thumbnails.Known(glove.Render);
        if (missing) {
            std::string error;
            std::unique_ptr<Engine::Node> built = loader->InstantiatePrefab(GlovePreview, error);
            if (!built) {
                Engine::Log::Warning("no glove pictures: " + error);
            } else {
                built->SetActive(false);
                Engine::Node* hand = holder.AddChild(std::move(built));
                std::vector<Engine::MeshRenderer*> parts;
                hand->GetComponentsInChildren<Engine::MeshRenderer>(parts, true);
                for (const auto& glove : gloves->GetGloveData()) {
                    // The cuff keeps its own colour: only the glove takes the print.
                    for (Engine::MeshRenderer* part : parts)
                        if (part->GetNode().Name() != "Cuff")
                            Game::Models::GloveSkinController::Paint(*part, glove, false);
                    thumbnails.Request(glove.Render, *hand, GloveView);
                }
            }
        }
    }
    if (arrows)
        for (const auto& arrow : arrows->ArrowDatas)
            if (const Engine::Node* model = arrow.Object.Get()) thumbnails.Request(arrow.Sprite, *model, ArrowView);
    if (watches)
        for (const auto& watch : *watches)
            if (const Engine::Node* model = watch.WatchObject.Get())
                thumbnails.Request(watch.Sprite, *model, WatchView);
}

}  // namespace Game::UI::Models
