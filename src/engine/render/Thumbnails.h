// Thumbnails.h -- pictures of small models rendered once into textures the UI draws by sprite name.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFrame.h"

namespace Engine {

class Node;

/// How a model is framed: looked at from `Direction` (towards the model, need not be unit length)
/// over its bounds' centre, far enough back that its bounds fill the picture, on `Background`.
struct ThumbnailFraming {
    Vector3 Direction{-0.5f, -0.45f, 1};
    Color Background = Color::Clear();
};

/// One picture to render: meshes with their own copies of the materials, and a camera.
struct ThumbnailRequest {
    std::string Name;
    std::vector<RenderItem> Items;
    /// Owned copies the items point into, so a later change of the model does not change the picture.
    std::vector<std::unique_ptr<Material>> Materials;
    Matrix4x4 View;
    Matrix4x4 Projection;
    Vector3 CameraPosition;
    Color Background;
};

/// Kept by the render system for the whole run. A picture is asked for by name (the sprite name the UI's
/// images use) with a model; it is rendered by the next frame's renderer, once: asking again for a name
/// already rendered or pending does nothing unless `replace` is set (its model changed). The window
/// renderer draws each into its picture texture before the frame; the null renderer draws nothing.
/// Models are copied when asked for, so they may change or die afterwards. Single-threaded.
class Thumbnails {
public:
    /// Queues a picture of every enabled MeshRenderer under `model` (the node itself included, active
    /// or not), in the model's own space. Returns false, queueing nothing, when the model has no mesh.
    bool Request(const std::string& name, const Node& model, const ThumbnailFraming& framing = {},
                 bool replace = false);
    /// Whether `name` has been handed to a renderer (or is waiting for the next one).
    bool Known(const std::string& name) const { return _known.count(name) > 0; }

    /// The requests for the next frame; the render system hands them over and then calls Rendered.
    const std::vector<std::unique_ptr<ThumbnailRequest>>& Pending() const { return _pending; }
    void Rendered() { _pending.clear(); }

private:
    std::vector<std::unique_ptr<ThumbnailRequest>> _pending;
    std::set<std::string> _known;
};

}  // namespace Engine
