// LayerCollisionMatrix.cpp -- the layer pair table.
#include "engine/physics/LayerCollisionMatrix.h"

#include <string>

#include "engine/log/Log.h"

namespace Engine {

// Keeps one 32-bit mask per layer, with all bits set at first so that every pair collides. The
// setter updates the masks of both layers together, which is why Collides needs to read only one.
LayerCollisionMatrix::LayerCollisionMatrix() { _masks.fill(~0u); }

void LayerCollisionMatrix::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!InRange(a) || !InRange(b)) {
        Log::Error("Physics::IgnoreLayerCollision: layers " + std::to_string(a) + " and " + std::to_string(b) +
                   " must both be in 0..31");
        return;
    }
    if (ignore) {
        // Ignoring layers 3 and 5 clears bit 5 in mask 3 and bit 3 in mask 5.
        _masks[a] &= ~(1u << b);
        _masks[b] &= ~(1u << a);
    } else {
        _masks[a] |= 1u << b;
        _masks[b] |= 1u << a;
    }
}

bool LayerCollisionMatrix::Collides(int a, int b) const {
    if (!InRange(a) || !InRange(b)) return false;
    return (_masks[a] >> b) & 1u;
}

uint32_t LayerCollisionMatrix::CollisionMask(int layer) const { return InRange(layer) ? _masks[layer] : 0u; }

}  // namespace Engine
