// ObstacleRoleTests.cpp -- every obstacle kind the data can name says what it is to the player.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "obstacles/ObstacleBase.h"
#include "obstacles/ObstacleComponents.h"
#include "obstacles/ObstacleRole.h"

namespace {

using Game::Obstacles::ObstacleBase;
using Game::Obstacles::ObstacleFamily;
using Game::Obstacles::ObstacleRole;
using Game::Obstacles::ObstacleRoleNames;

// The roles as automation lists them, in the table's order.
std::string Listed(const ObstacleBase& obstacle) {
    std::string names;
    // Walks the table instead of the obstacle's own set, so the order is fixed whatever order the
    // roles were added in. A space goes in front of each name but the first: a Barrel with
    // MustDead off gives "prop auto_pull explosive".
    for (const auto& role : ObstacleRoleNames)
        if (obstacle.Roles().Has(role.Role)) names += (names.empty() ? "" : " ") + std::string(role.Name);
    return names;
}

// One expected answer. Roles is compared with the whole text from Listed, so spelling, table order
// and single spaces all matter.
struct Description {
    const char* Family;
    const char* Roles;
};

TEST(ObstacleRoles, EveryRegisteredKindHasItsFamilyAndRolesWithAndWithoutMustDead) {
    // Authored as the levels author them (MustDead on or off); a new kind must be added here, which
    // makes whoever adds it say what it is.
    const std::map<std::string, std::pair<Description, Description>> expected = {
        // kind                 MustDead on                                     MustDead off
        {"ObstacleBase", {{"enemy", "must_die"}, {"prop", "prop"}}},
        {"EnemyBase", {{"enemy", "must_die"}, {"enemy", ""}}},
        {"ArmedEnemy", {{"enemy", "must_die"}, {"enemy", ""}}},
        {"EnemyMan", {{"enemy", "must_die"}, {"enemy", ""}}},
        {"RiffleBullet", {{"projectile", "must_die projectile auto_pull"}, {"projectile", "projectile auto_pull"}}},
        {"Key", {{"enemy", "must_die collectible"}, {"prop", "prop collectible"}}},
        {"ChestModel", {{"enemy", "must_die auto_pull openable"}, {"prop", "prop auto_pull openable"}}},
        {"Barrel", {{"prop", "must_die prop auto_pull explosive"}, {"prop", "prop auto_pull explosive"}}},
        {"WoodenBox", {{"prop", "must_die prop throwable"}, {"prop", "prop throwable"}}},
        {"WoodenScaffold", {{"prop", "must_die prop throwable"}, {"prop", "prop throwable"}}},
        {"Scaffolding", {{"prop", "must_die prop auto_pull carrier"}, {"prop", "prop auto_pull carrier"}}},
        {"SnowMan", {{"prop", "must_die prop throwable"}, {"prop", "prop throwable"}}},
        {"GiftBox", {{"prop", "must_die prop throwable"}, {"prop", "prop throwable"}}},
        {"Boss", {{"boss", "must_die auto_pull"}, {"boss", "auto_pull"}}},
        {"Helicopter", {{"enemy", "must_die crashes"}, {"enemy", "crashes"}}},
        {"HelicopterMissile", {{"projectile", "must_die projectile"}, {"projectile", "projectile"}}},
        {"Drone", {{"enemy", "must_die"}, {"enemy", ""}}},
        {"HostageBase", {{"hostage", "must_die hostage"}, {"hostage", "hostage"}}},
        {"HostageWoman", {{"hostage", "must_die hostage auto_pull"}, {"hostage", "hostage auto_pull"}}},
        {"PatrolEnemy", {{"enemy", "must_die"}, {"enemy", ""}}},
        {"WalkingEnemy", {{"enemy", "must_die"}, {"enemy", ""}}},
        {"ShieldedEnemy", {{"enemy", "must_die"}, {"enemy", ""}}},
        {"BrickElevator", {{"prop", "must_die prop auto_pull drops"}, {"prop", "prop auto_pull drops"}}},
        {"Elevator", {{"prop", "must_die prop auto_pull"}, {"prop", "prop auto_pull"}}},
        {"SkyWeight", {{"prop", "must_die prop auto_pull drops"}, {"prop", "prop auto_pull drops"}}},
        {"Motocross", {{"enemy", "must_die"}, {"enemy", ""}}},
        {"MotocrossCharacter", {{"enemy", "must_die"}, {"enemy", ""}}},
    };

    Engine::ComponentRegistry registry;
    // Fills an empty registry through the game's own registration function, so the loop below sees
    // the kinds that level data can name and needs no list of its own.
    Game::Obstacles::RegisterObstacleComponents(registry);
    int kinds = 0;
    for (const std::string& name : registry.TypeNames()) {
        // The component is created without a node and is never initialised, so Family, Roles and
        // AutoPullBack must answer from the type and its fields alone.
        std::unique_ptr<Engine::Component> component = registry.Create(name);
        auto* obstacle = dynamic_cast<ObstacleBase*>(component.get());
        // Components that are not obstacles are passed over and not counted, so they need no row
        // in the table.
        if (!obstacle) continue;
        ++kinds;
        SCOPED_TRACE(name);
        auto row = expected.find(name);
        // Must be an ASSERT because row is dereferenced below. The test stops at the first kind
        // without a description.
        ASSERT_NE(row, expected.end()) << "an obstacle kind nobody described";
        // The same object is asked with the flag on and then off, so the answers must be worked
        // out on each call. A Key, for example, goes from enemy with "must_die collectible" to
        // prop with "prop collectible".
        for (const bool mustDead : {true, false}) {
            SCOPED_TRACE(mustDead ? "MustDead" : "not MustDead");
            const Description& description = mustDead ? row->second.first : row->second.second;
            obstacle->MustDead = mustDead;
            // Both sides are C strings, so STREQ is needed to compare the text and not the
            // pointers.
            EXPECT_STREQ(Game::Obstacles::ObstacleFamilyName(obstacle->Family()), description.Family);
            EXPECT_EQ(Listed(*obstacle), description.Roles);
            // Ties the role to the virtual that drives the behaviour. A kind that overrides
            // AutoPullBack without its role following fails here, even if its row in the table was
            // written to match.
            EXPECT_EQ(obstacle->Roles().Has(ObstacleRole::AutoPull), obstacle->AutoPullBack())
                << "auto-pull is what the hook controller does, never a second opinion";
        }
    }
    // Checks the other direction. The loop finds registered kinds that have no row, and this count
    // finds rows whose kind is no longer registered.
    EXPECT_EQ(kinds, static_cast<int>(expected.size())) << "a described kind is no longer registered";
}

// The families still to come take their roles from the family alone.
class Stand : public ObstacleBase {
public:
    // The family is handed in, so one class can pose as each of them. Only Family is overridden,
    // which leaves Roles as the base works it out.
    explicit Stand(ObstacleFamily family) : _family(family) {}
    ObstacleFamily Family() const override { return _family; }

private:
    ObstacleFamily _family;
};

TEST(ObstacleRoles, AFamilyBringsItsRoleAndNothingElse) {
    // No row lists must_die, so the test also relies on MustDead being off in a newly constructed
    // obstacle.
    const std::pair<ObstacleFamily, const char*> cases[] = {
        {ObstacleFamily::Hostage, "hostage"},   {ObstacleFamily::Boss, ""},
        {ObstacleFamily::Projectile, "projectile"}, {ObstacleFamily::Prop, "prop"},
        {ObstacleFamily::Enemy, ""},
    };
    for (const auto& [family, roles] : cases) {
        // Lives on the stack with no node or scene, which is enough because the role lookup reads
        // only the object itself.
        Stand obstacle(family);
        SCOPED_TRACE(Game::Obstacles::ObstacleFamilyName(family));
        EXPECT_EQ(Listed(obstacle), roles);
    }
}

}  // namespace
