// NullRenderer.cpp -- counting instead of drawing.
#include "engine/render/NullRenderer.h"

namespace Engine {

// Counts the frame's items and triangles into freshly cleared stats and notes whether it had a
// camera, drawing nothing.
void NullRenderer::Render(const RenderFrame& frame) {
    ++_frames;
    _lastHadCamera = frame.HasCamera;
    _stats = {};
    _stats.Items = frame.Items.size();
    for (const RenderItem& item : frame.Items) _stats.Triangles += item.MeshData->TriangleCount();
}

}  // namespace Engine
