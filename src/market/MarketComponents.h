// MarketComponents.h -- data names of the market's components.
#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Game::Controllers {
void RegisterMarketComponents(Engine::ComponentRegistry& registry);
}
