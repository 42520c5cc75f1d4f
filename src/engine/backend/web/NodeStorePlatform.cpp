// NodeStorePlatform.cpp -- the node-run programs judge leftover temporaries as the page does: every pid there is the same, so none can be asked.
#include "engine/storage/StorePlatform.h"

namespace {

// Linked straight into the node programs (not through a library), so it runs before main.
const bool Installed = [] {
    Engine::StorePlatform::Set({.Temporaries = Engine::LeftoverTemporaries::AllStale});
    return true;
}();

}  // namespace
