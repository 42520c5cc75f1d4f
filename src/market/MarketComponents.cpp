// MarketComponents.cpp -- data names of the market's components.
#include "market/MarketComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "market/MarketController.h"

namespace Game::Controllers {

void RegisterMarketComponents(Engine::ComponentRegistry& registry) {
    registry.Register<MarketController>("MarketController");
}

}  // namespace Game::Controllers
