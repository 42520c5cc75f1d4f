// SkinThumbnails.h -- asks the renderer for a picture of every glove, arrow head and watch of the catalogues.
#pragma once

#include <vector>

#include "ui/WatchData.h"

namespace Engine {
class Node;
class SceneLoader;
class Thumbnails;
}  // namespace Engine
namespace Game::Models {
class ArrowSkinController;
class GloveSkinController;
}  // namespace Game::Models

namespace Game::UI::Models {

/// The pictures are rendered once per run (the renderer keeps them by sprite name across scenes). Each
/// glove is pictured on a bare hand form ("skins/GlovePreview") painted in its print; an arrow head
/// and a watch on their own models. A watch without a model (the "no watch" entry) gets no picture.
class SkinThumbnails {
public:
    SkinThumbnails() = delete;

    static constexpr const char* GlovePreview = "skins/GlovePreview";

    /// `holder` keeps the built hand form (inactive) for the life of its scene.
    static void RequestAll(Engine::Thumbnails& thumbnails, Engine::SceneLoader* loader, Engine::Node& holder,
                           Game::Models::GloveSkinController* gloves, Game::Models::ArrowSkinController* arrows,
                           std::vector<Game::Models::Shop::WatchData>* watches);
};

}  // namespace Game::UI::Models
