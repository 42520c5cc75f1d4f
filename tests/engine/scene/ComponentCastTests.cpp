// ComponentCastTests.cpp -- the kept verdicts of ComponentCast agree with dynamic_cast for every kind of type.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/ComponentCast.h"

namespace {

struct Marker {
    virtual ~Marker() = default;
    int Mark = 7;
};
struct Base : Engine::Component {};
struct Derived : Base {};
struct Unrelated : Engine::Component {};
// The Component part does not start the object: the cast must move the pointer.
struct Offset : Marker, Base {};

TEST(ComponentCastTest, AgreesWithDynamicCastOnFirstAndLaterAsks) {
    std::vector<std::unique_ptr<Engine::Component>> components;
    components.push_back(std::make_unique<Base>());
    components.push_back(std::make_unique<Derived>());
    components.push_back(std::make_unique<Unrelated>());
    components.push_back(std::make_unique<Offset>());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round == 0 ? "first, worked out" : "again, from the kept verdict");
        for (const auto& component : components) {
            EXPECT_EQ(Engine::ComponentCast<Base>(component.get()), dynamic_cast<Base*>(component.get()));
            EXPECT_EQ(Engine::ComponentCast<Derived>(component.get()), dynamic_cast<Derived*>(component.get()));
            EXPECT_EQ(Engine::ComponentCast<Marker>(component.get()), dynamic_cast<Marker*>(component.get()));
        }
    }
    EXPECT_EQ(Engine::ComponentCast<Marker>(components[3].get())->Mark, 7) << "a cross cast lands on its part";
    EXPECT_EQ(Engine::ComponentCast<Base>(nullptr), nullptr);
}

}  // namespace
