// StorePlatform.cpp -- the one platform description the stores read.
#include "engine/storage/StorePlatform.h"

#include <utility>

namespace Engine {

namespace {
StorePlatform& Installed() {
    static StorePlatform platform;
    return platform;
}
}  // namespace

void StorePlatform::Set(StorePlatform platform) { Installed() = std::move(platform); }

void StorePlatform::Reset() { Installed() = StorePlatform(); }

const StorePlatform& StorePlatform::Current() { return Installed(); }

}  // namespace Engine
