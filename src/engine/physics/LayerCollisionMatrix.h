// LayerCollisionMatrix.h -- which pairs of the 32 layers collide with each other.
#pragma once

#include <array>
#include <cstdint>

namespace Engine {

/// A symmetric 32 x 32 table; every pair collides until told otherwise. Out-of-range layers are
/// logged and ignored by the setter and never collide in the getter.
class LayerCollisionMatrix {
public:
    static constexpr int Count = 32;

    LayerCollisionMatrix();

    /// Sets both (a, b) and (b, a).
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const { return !Collides(a, b); }
    bool Collides(int a, int b) const;
    /// Bit i set when `layer` collides with layer i; 0 for an out-of-range layer.
    uint32_t CollisionMask(int layer) const;

private:
    static bool InRange(int layer) { return layer >= 0 && layer < Count; }

    std::array<uint32_t, Count> _masks;
};

}  // namespace Engine
