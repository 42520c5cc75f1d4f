// LevelRules.cpp -- wave ids, completion, the player's route and where riflemen stand.
#include "levelcheck/LevelRules.h"

#include "levelcheck/CheckText.h"
#include "levelcheck/HazardRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "common/StreetRules.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Node.h"
#include "hook/SimplePath.h"
#include "levels/ActiveComponents.h"
#include "levels/Level.h"
#include "levels/LevelWave.h"
#include "market/MarketController.h"
#include "obstacles/Barrel.h"
#include "obstacles/EnemyMan.h"
#include "obstacles/Key.h"
#include "levels/BossLevel.h"
#include "obstacles/Boss.h"
#include "obstacles/ObstacleBase.h"
#include "obstacles/Scaffolding.h"
#include "engine/physics/BoxCollider.h"
#include "obstacles/PatrolEnemy.h"
#include "obstacles/PatrolHostage.h"
#include "obstacles/WalkingEnemy.h"
#include "obstacles/Motocross.h"

namespace Tools::LevelCheck {

// Walks a loaded level wave by wave and returns its faults as lines of text. LevelRules::Check
// builds one Checker, which settles which waves play and checks them in id order. That order
// matters, because the player's stand point is handed from wave to wave: the end of one run path
// is where the next wave is judged from. Hazards go to HazardRules, whose findings join the same
// list. The assertion stops the build if the reach used by the group check differs from the radius
// in ObstacleBase.
static_assert(StreetRules::MultiHookReach == Game::Obstacles::ObstacleBase::MultiHookRadius,
              "the level tools' hook reach must be the game's");

namespace {

using Engine::Vector3;
using Game::LevelSystem::LevelWave;

// A rifleman as the two pair checks see him. Stand is where he ends up: the last point of his
// entry path, or his node's position if he has none. Enemy points into the level and is not owned.
struct Rifleman {
    const Game::Enemy::EnemyMan* Enemy;
    std::string Name;
    Vector3 Stand;
};

class Checker {
public:
    explicit Checker(const Engine::Node& root) : _root(root) {}

    std::vector<std::string> Run() {
        // A missing Level component is reported but does not end the run, so the waves are still
        // checked and one run lists as much as it can.
        if (!_root.GetComponent<Game::LevelSystem::Level>())
            Add("Level", "components", "the root node has no Level component");
        const std::vector<LevelWave*> playable = PlayableWaves();
        // The player begins at the origin. CheckWave reads this and overwrites it with the end of
        // the wave's run, so after the loop it holds the place from which CheckMarket expects the
        // market path to start.
        Vector3 stand = Vector3::Zero();
        for (size_t i = 0; i < playable.size(); ++i) CheckWave(*playable[i], i + 1 == playable.size(), stand);
        // Without a playable wave back() would be undefined. CheckBoss needs no such test, since
        // it only loops over the list.
        if (!playable.empty()) CheckMarket(*playable.back(), stand);
        CheckBoss(playable);
        return _problems;
    }

private:
    void Add(const std::string& where, const std::string& field, const std::string& what) {
        _problems.push_back(where + ": " + field + ": " + what);
    }
    std::string Where(const Engine::Node& node) const { return PathBelow(node, _root); }

    /// The waves that play, by id: 0, 1, ... up to the first missing id.
    std::vector<LevelWave*> PlayableWaves() {
        std::vector<LevelWave*> waves;
        Game::LevelSystem::CollectActiveComponents(_root, waves);
        std::map<int, LevelWave*> byId;
        for (LevelWave* wave : waves) {
            // emplace changes nothing when the id is taken, so the first wave collected with an id
            // is kept, and first then points at that earlier wave for the message.
            auto [first, added] = byId.emplace(wave->WaveId, wave);
            if (!added)
                Add(Where(wave->GetNode()), "LevelWave.WaveId",
                    std::to_string(wave->WaveId) + " is also the id of " + Where(first->second->GetNode()) +
                        ", which plays instead; this wave never plays");
            else if (wave->WaveId < 0)
                Add(Where(wave->GetNode()), "LevelWave.WaveId", std::to_string(wave->WaveId) + " never plays (ids start at 0)");
        }
        std::vector<LevelWave*> playable;
        // Ids 0, 1 and 3 give two waves. Negative ids sit in the map but the count does not reach
        // them. Asking count first matters, because byId[id] on a missing id would insert a null
        // wave.
        for (int id = 0; byId.count(id); ++id) playable.push_back(byId[id]);
        if (playable.empty()) {
            Add("Level", "LevelWave.WaveId", "no active wave has id 0, so the level cannot start");
        } else if (byId.rbegin()->first >= static_cast<int>(playable.size())) {
            // The number of playable waves is also the first missing id, and this branch is taken
            // only when a higher id exists, so upper_bound finds an entry. With ids 0, 1 and 3 it
            // looks past 2 and finds 3. Only the first wave beyond the gap is named.
            const LevelWave* stranded = byId.upper_bound(static_cast<int>(playable.size()))->second;
            Add("Level", "LevelWave.WaveId",
                "no active wave has id " + std::to_string(playable.size()) + ", so " + Where(stranded->GetNode()) +
                    " (id " + std::to_string(stranded->WaveId) + ") and any later never play");
        }
        return playable;
    }

    /// A boss level keeps its boss company: it needs a boss in a wave that plays, a spawn point and a
    /// helicopter template; a boss anywhere else would stand alone for good.
    void CheckBoss(const std::vector<LevelWave*>& playable) {
        // Stays false for a boss in a wave that is never reached, because only the playable waves
        // are searched.
        bool hasBoss = false;
        for (const LevelWave* wave : playable) {
            std::vector<Game::Enemy::Boss*> bosses;
            Game::LevelSystem::CollectActiveComponents(wave->GetNode(), bosses);
            hasBoss = hasBoss || !bosses.empty();
        }
        const auto* bossLevel = _root.GetComponent<Game::LevelSystem::BossLevel>();
        // Without the component there is nothing more to read, so the check ends here. A boss
        // level goes on, and each of the later tests can add its own report.
        if (!bossLevel) {
            if (hasBoss) Add("Level", "components", "a boss stands in a level without a BossLevel: no helicopter ever comes");
            return;
        }
        if (!hasBoss) Add("Level", "BossLevel", "no wave that plays has a boss");
        if (bossLevel->SpawnPoints().empty()) Add("Level", "BossLevel._heliSpawnPoints", "no spawn point: no helicopter can come");
        for (const Engine::Node* point : bossLevel->SpawnPoints())
            if (!point) Add("Level", "BossLevel._heliSpawnPoints", "a spawn point does not resolve");
        if (!bossLevel->HelicopterTemplate()) Add("Level", "BossLevel._helicopterTemplate", "empty: no helicopter to copy");
    }

    // Checks one wave from where the player stands, then moves stand on for the next. An early
    // return near the end leaves stand as it was, so after a missing or empty run path the next
    // wave is judged from the same place.
    void CheckWave(const LevelWave& wave, bool last, Vector3& stand) {
        const Engine::Node& node = wave.GetNode();
        const std::string where = Where(node);
        std::vector<Game::Obstacles::ObstacleBase*> obstacles;
        Game::LevelSystem::CollectActiveComponents(node, obstacles);
        bool mustDie = false;
        // One obstacle that must die is enough. A wave without active obstacles leaves this false
        // and is reported as well.
        for (const auto* obstacle : obstacles) mustDie = mustDie || obstacle->MustDead;
        if (!mustDie) Add(where, "MustDead", "no active obstacle of the wave must die, so the wave never completes");

        // These checks and the hazard check need the place the player fights from, so they must
        // come before stand is moved to the end of the run path.
        CheckRiflemen(node, stand);
        CheckKeys(node, stand);
        CheckProps(node, obstacles, stand);
        CheckCarriers(node);
        CheckGround(obstacles, stand);
        // Hazard findings carry nodes; their paths are written here, so the messages have the same
        // form as the others.
        for (const HazardProblem& problem : HazardRules::Check(_root, node, stand, last))
            Add(Where(*problem.Node), problem.Field, problem.What);

        // At most one of these two reports appears: the missing path is named only when the run is
        // switched on. The last wave may lack both.
        if (!last && !wave.RunToNextWave)
            Add(where, "LevelWave.RunToNextWave", "false on a wave that is not the last: the player never reaches the next one");
        else if (!last && !wave.RunPath)
            Add(where, "LevelWave.RunPath", "empty on a wave that is not the last: the player never reaches the next one");
        // Protects the reads of RunPath below. A last wave with a run and a path gets past this
        // too, so its path is checked and moves stand before the market is looked at.
        if (!wave.RunToNextWave || !wave.RunPath) return;
        const std::vector<Vector3> points = wave.RunPath->GetPoints();
        const std::string field = "LevelWave.RunPath (" + Where(wave.RunPath->GetNode()) + ")";
        if (points.empty()) {
            Add(where, field, "the path has no points");
            return;
        }
        // A run that starts too far off is reported, yet stand still moves to its end. One bad
        // start therefore does not spoil the checks of the waves after it.
        const float off = Vector3::Distance(points.front(), stand);
        if (off > StreetRules::StandTolerance)
            Add(where, field,
                "starts at " + Text(points.front()) + ", " + Number(off) + " from where the player stands " + Text(stand));
        stand = points.back();
    }

    /// A level that ends in the market: its last wave walks a market path from where the player stands
    /// to a shop with a MarketController, three display points in each of its three rows and a camera.
    void CheckMarket(const LevelWave& last, const Vector3& stand) {
        const auto* market = _root.GetComponentInChildren<Game::Controllers::MarketController>(true);
        // With neither the flag nor a shop there is no market to check. One without the other goes
        // on, and the half that is lacking is reported.
        if (!last.GoToMarket && !market) return;
        const std::string where = Where(last.GetNode());
        if (!last.GoToMarket)
            Add(where, "LevelWave.GoToMarket", "false, but the level has a market the player never reaches");
        if (!last.MarketPath) {
            Add(where, "LevelWave.MarketPath", "empty on the wave that goes to the market");
        } else {
            const std::vector<Vector3> points = last.MarketPath->GetPoints();
            const std::string field = "LevelWave.MarketPath (" + Where(last.MarketPath->GetNode()) + ")";
            // The start is compared only when there are two points or more, so front() is not
            // called on an empty path.
            if (points.size() < 2) Add(where, field, "a market path needs two points or more");
            else if (Vector3::Distance(points.front(), stand) > StreetRules::StandTolerance)
                Add(where, field, "starts at " + Text(points.front()) + ", not where the player stands " + Text(stand));
        }
        // The shop tests read through market and must stop here without one. The path has been
        // checked by then, so its faults are reported either way.
        if (!market) {
            Add("Level", "MarketController", "a wave goes to the market, but the level has no MarketController");
            return;
        }
        const std::string shop = Where(market->GetNode());
        // Pairs each row with its field name, so that one loop can test them all and still name
        // the right field in the message.
        const std::pair<const char*, const std::vector<Engine::Node*>*> rows[] = {
            {"_watchPoints", &market->WatchPoints()},
            {"_glovePoints", &market->GlovePoints()},
            {"_arrowPoints", &market->ArrowPoints()}};
        for (const auto& [name, points] : rows) {
            // Counts the entries that are not null. Size and count are both tested: three entries
            // with one null have the right size but only two points, and four with one null have
            // three points but the wrong size.
            const auto set = std::count_if(points->begin(), points->end(), [](const Engine::Node* n) { return n; });
            if (points->size() != 3 || set != 3)
                Add(shop, std::string("MarketController.") + name,
                    "needs three display points, has " + std::to_string(set));
        }
        if (!market->ShopCamera()) Add(shop, "MarketController._virtualCamera", "the shop has no camera");
    }

    // Finds the place each man will fight from and checks it, then gives the whole list to the two
    // pair checks, which need every stand known before they compare.
    void CheckRiflemen(const Engine::Node& wave, const Vector3& stand) {
        std::vector<Game::Enemy::EnemyMan*> enemies;
        Game::LevelSystem::CollectActiveComponents(wave, enemies);
        std::vector<Rifleman> riflemen;
        for (const auto* enemy : enemies) {
            const std::string where = Where(enemy->GetNode());
            Vector3 at = enemy->GetNode().Position();
            if (enemy->StartPath) {
                const std::vector<Vector3> walk = enemy->StartPath->GetPoints();
                if (walk.empty()) {
                    Add(where, "EnemyMan.StartPath", "the entry path has no points");
                    // Without points his stand is unknown, so he is left out of the pair checks as
                    // well.
                    continue;
                }
                const double ahead = at.z - stand.z;
                // The start of a walk has looser limits than a stand: the sidewalks are allowed,
                // and so is a place right beside the player.
                if (std::abs(at.x) > StreetRules::SidewalkOuterEdge || ahead < 0)
                    Add(where, "transform",
                        "starts its walk at " + Text(at) + ", not on the street ahead of the player " + Text(stand));
                // From here on this is the end of the walk, which CheckStand and the pair checks
                // judge in place of his node.
                at = walk.back();
            }
            CheckStand(where, at, stand);
            riflemen.push_back({enemy, enemy->GetNode().Name(), at});
        }
        CheckGroups(riflemen, wave);
        CheckThrowReach(riflemen);
    }

    /// A key flies its loop for the whole wave: a loop needs two points, and the player must see the
    /// zeppelin at every point of it from the stand point.
    void CheckKeys(const Engine::Node& wave, const Vector3& stand) {
        std::vector<Game::Obstacles::Key*> keys;
        Game::LevelSystem::CollectActiveComponents(wave, keys);
        constexpr double Degrees = 3.14159265358979 / 180;
        for (const auto* key : keys) {
            const std::string where = Where(key->GetNode());
            // A key without a path becomes an empty list, so one test covers a missing path and a
            // path that is too short.
            const std::vector<Vector3> points = key->Path() ? key->Path()->GetPoints() : std::vector<Vector3>{};
            if (points.size() < 2) {
                Add(where, "Key._path", "the loop has " + std::to_string(points.size()) + " points; a key flies at least 2");
                continue;
            }
            for (const Vector3& point : points) {
                const double ahead = point.z - stand.z;
                // The angle away from straight ahead, the same for left and right: 3 aside and 3
                // ahead give 45 degrees. atan2 also copes with a point 0 ahead, where a plain
                // division would not.
                const double side = std::atan2(std::abs(point.x - stand.x), ahead) / Degrees;
                // The angle from the player's eye up to the top of the carrier, KeyCarrierTop
                // above the point. A point that would itself be in view can thus still fail.
                const double top = std::atan2(point.y + StreetRules::KeyCarrierTop - StreetRules::EyeHeight, ahead) / Degrees;
                if (ahead < StreetRules::KeyMinAhead || side > StreetRules::KeyViewSideAngle ||
                    top > StreetRules::KeyViewTopAngle || point.y < 0) {
                    Add(where, "Key._path",
                        "the point " + Text(point) + " is out of view of the stand point " + Text(stand) + " (" +
                            Number(ahead) + " ahead, " + Number(side) + " degrees aside, its zeppelin " + Number(top) +
                            " degrees up; at least " + Number(StreetRules::KeyMinAhead) + " ahead, at most " +
                            Number(StreetRules::KeyViewSideAngle) + " aside and " + Number(StreetRules::KeyViewTopAngle) + " up)");
                    // One report per key: the first bad point ends its loop.
                    break;
                }
            }
        }
    }

    /// Props stand where the player sees and reaches them; a barrel that reaches nothing is a fault.
    /// A prop of several obstacles (a frame of beams) is placed, and checked, as one: by the node the
    /// wave holds it under.
    void CheckProps(const Engine::Node& wave, const std::vector<Game::Obstacles::ObstacleBase*>& obstacles,
                    const Vector3& stand) {
        std::vector<const Engine::Node*> placed;
        for (const auto* obstacle : obstacles) {
            // A key flies over the street on its own loop (checked above), not on the road.
            if (obstacle->Family() != Game::Obstacles::ObstacleFamily::Prop ||
                obstacle->Roles().Has(Game::Obstacles::ObstacleRole::Collectible))
                continue;
            // Written as a negation so that a range that is not a number is reported along with
            // zero and negative ones.
            if (const auto* barrel = dynamic_cast<const Game::Obstacles::Barrel*>(obstacle);
                barrel && !(barrel->Range() > 0))
                Add(Where(obstacle->GetNode()), "Barrel._range",
                    Number(barrel->Range()) + ": a barrel's range must be positive");
            // Climbs to the ancestor directly under the wave. Two beams at Wave/Frame/Beam_1 and
            // Wave/Frame/Beam_2 both lead to Frame.
            const Engine::Node* node = &obstacle->GetNode();
            while (node->Parent() && node->Parent() != &wave) node = node->Parent();
            // Enters each such node once, in the order found, so a misplaced frame is not reported
            // again for every beam.
            if (std::find(placed.begin(), placed.end(), node) == placed.end()) placed.push_back(node);
        }
        for (const Engine::Node* node : placed) {
            const std::string where = Where(*node);
            CheckStand(where, node->Position(), stand, StreetRules::PropMinAhead);
        }
    }

    /// A scaffolding's load stands on its deck: on the top of its solid box, inside its footprint, so it
    /// neither floats nor stands in the posts; and it carries something, or hooking it does nothing.
    void CheckCarriers(const Engine::Node& wave) {
        std::vector<Game::Obstacles::Scaffolding*> carriers;
        Game::LevelSystem::CollectActiveComponents(wave, carriers);
        for (const auto* carrier : carriers) {
            const std::string where = Where(carrier->GetNode());
            const Engine::BoxCollider* deck = nullptr;
            std::vector<Engine::BoxCollider*> boxes;
            carrier->GetNode().GetComponents(boxes);
            // Triggers are no floor to stand on. If there are several solid boxes, the last one is
            // taken as the deck.
            for (const auto* box : boxes)
                if (!box->IsTrigger()) deck = box;
            if (!deck) {
                Add(where, "BoxCollider", "a scaffolding has no solid deck for its load to stand on");
                continue;
            }
            // The deck's top is middle.y + half.y: a box 0.2 thick with its middle 2 high has its
            // top at 2.1, and a load's feet may be from 2.08 to 2.12.
            const Vector3 middle = carrier->GetNode().Position() + deck->Center();
            const Vector3 half = deck->Size() * 0.5f;
            int carried = 0;
            for (const auto* load : carrier->Carried()) {
                // A null entry is reported but not counted, so a list of nothing but nulls also
                // gets the report that nothing is carried.
                if (!load) {
                    Add(where, "Scaffolding._obstacleBases", "names an obstacle that is not there");
                    continue;
                }
                // Counted before its place is tested: a load beside the deck is misplaced, but it
                // is still carried.
                ++carried;
                const Vector3 at = load->GetNode().Position();
                const float above = at.y - (middle.y + half.y);
                if (std::abs(above) > DeckTolerance || std::abs(at.x - middle.x) > half.x ||
                    std::abs(at.z - middle.z) > half.z)
                    Add(where, "Scaffolding._obstacleBases",
                        Where(load->GetNode()) + " stands at " + Text(at) + ", not on the deck (its top " +
                            Number(middle.y + half.y) + " high, " + Number(half.x) + " either side of x " +
                            Number(middle.x) + ", " + Number(half.z) + " of z " + Number(middle.z) + ")");
            }
            if (carried == 0) Add(where, "Scaffolding._obstacleBases", "carries nothing, so hooking it does nothing");
        }
    }

    /// Ground characters: on the road and in view like a prop, a walking route of at least 2 points all
    /// on the street, and no hostage inside a barrel's blast range when her wave starts.
    void CheckGround(const std::vector<Game::Obstacles::ObstacleBase*>& obstacles, const Vector3& stand) {
        // Gathered in a pass of its own, because a hostage may come earlier in the list than the
        // barrel that endangers her.
        std::vector<const Game::Obstacles::Barrel*> barrels;
        for (const auto* obstacle : obstacles)
            if (const auto* barrel = dynamic_cast<const Game::Obstacles::Barrel*>(obstacle)) barrels.push_back(barrel);
        for (const auto* obstacle : obstacles) {
            const Game::Models::SimplePath* route = nullptr;
            // Says that a route is expected. A null route alone could not tell a walker whose
            // route is not set from someone who just stands.
            bool walks = false;
            if (const auto* patroller = dynamic_cast<const Game::Enemy::PatrolEnemy*>(obstacle)) {
                route = patroller->Route();
                walks = true;
            } else if (const auto* patrol = obstacle->GetNode().GetComponent<Game::Hostage::PatrolHostage>()) {
                route = patrol->Route();
                walks = true;
            }
            const bool hostage = obstacle->Family() == Game::Obstacles::ObstacleFamily::Hostage;
            // Lets through walkers with a route, hostages, WalkingEnemy and Motocross. Any other
            // obstacle is passed over here.
            if (!walks && !hostage && !dynamic_cast<const Game::Enemy::WalkingEnemy*>(obstacle) &&
                !dynamic_cast<const Game::Enemy::Motocross*>(obstacle))
                continue;
            const std::string where = Where(obstacle->GetNode());
            const Vector3 at = obstacle->GetNode().Position();
            CheckStand(where, at, stand, StreetRules::PropMinAhead);
            if (walks) {
                // A route that is not set becomes an empty list and gets the same report as one
                // with too few points.
                const std::vector<Vector3> points = route ? route->GetPoints() : std::vector<Vector3>{};
                if (points.size() < 2)
                    Add(where, "_simplePath", "the route has " + std::to_string(points.size()) + " points; a walk needs at least 2");
                for (const Vector3& point : points)
                    if (std::abs(point.x) > StreetRules::RoadHalfWidth) {
                        Add(where, "_simplePath", "the route's point " + Text(point) + " is off the street");
                        // The first point off the road is enough; the rest of the route is not
                        // listed.
                        break;
                    }
            }
            if (!hostage) continue;
            for (const auto* barrel : barrels) {
                const float distance = Vector3::Distance(barrel->GetNode().Position(), at);
                // Standing exactly at the range counts as inside. Each barrel that reaches her
                // adds a report, measured from where she starts, not along her route.
                if (distance <= barrel->Range())
                    Add(where, "transform",
                        "a hostage " + Number(distance) + " from " + Where(barrel->GetNode()) +
                            ", inside its blast range " + Number(barrel->Range()));
            }
        }
    }

    /// On the road and `nearest`..MaxAhead ahead of the player's stand point (props and ground
    /// characters may stand nearer than riflemen).
    void CheckStand(const std::string& where, const Vector3& at, const Vector3& stand,
                    double nearest = StreetRules::MinAhead) {
        const std::string field = "transform";
        if (std::abs(at.x) > StreetRules::RoadHalfWidth)
            Add(where, field, "stands at " + Text(at) + ", off the road (|x| over " + Number(StreetRules::RoadHalfWidth) + ")");
        // Depth counts from the player, while |x| above counts from the middle of the street: with
        // the player at z 20, a man at z 32 is 12 ahead. Both tests run, so a place wrong in both
        // ways gives two messages.
        const double ahead = at.z - stand.z;
        if (ahead < nearest || ahead > StreetRules::MaxAhead)
            Add(where, field,
                "stands at " + Text(at) + ", " + Number(ahead) + " ahead of the player's stand point " + Text(stand) +
                    ", outside " + Number(nearest) + ".." + Number(StreetRules::MaxAhead));
    }

    /// Hooking a multi-hook rifleman grabs every rifleman within reach, so a group is all-or-nothing.
    void CheckGroups(const std::vector<Rifleman>& riflemen, const Engine::Node& wave) {
        for (const Rifleman& one : riflemen) {
            const Rifleman* nearest = nullptr;
            float nearestDistance = 0;
            for (const Rifleman& other : riflemen) {
                // Compares addresses, not places, so two men on the very same spot still count as
                // neighbours at distance 0.
                if (&other == &one) continue;
                const float distance = Vector3::Distance(one.Stand, other.Stand);
                // Keeps the closest man within reach; at equal distances the earlier one stays. If
                // nobody is within reach, nearest stays null, and the tests below rely on that.
                if (distance <= StreetRules::MultiHookReach && (!nearest || distance < nearestDistance)) {
                    nearest = &other;
                    nearestDistance = distance;
                }
            }
            const std::string where = Where(one.Enemy->GetNode());
            // The flag and the presence of a neighbour must agree. Each man is judged by himself,
            // so two neighbours who both lack the flag give two reports.
            if (nearest && !one.Enemy->MultipleHook)
                Add(where, "MultipleHook",
                    "false, yet " + nearest->Name + " stands " + Number(nearestDistance) +
                        " from it, within the hook's reach: the two must be one multi-hook group or stand apart");
            else if (!nearest && one.Enemy->MultipleHook)
                Add(where, "MultipleHook", "true, but no rifleman of " + Where(wave) + " stands within the hook's reach");
        }
    }

    /// A sideways fling carries a man along his own depth: one standing within its reach must stand
    /// level with him, or the body flies past in front of or behind him. Reported once per pair.
    void CheckThrowReach(const std::vector<Rifleman>& riflemen) {
        for (size_t i = 0; i < riflemen.size(); ++i)
            for (size_t j = i + 1; j < riflemen.size(); ++j) {
                const Rifleman& one = riflemen[i];
                const Rifleman& other = riflemen[j];
                const float distance = Vector3::Distance(one.Stand, other.Stand);
                // Positive when the second man stands further away: stands at z 30 and 30.5 give
                // 0.5, which is over the tolerance and reads "further" if the two are within
                // ThrowReach.
                const float deeper = other.Stand.z - one.Stand.z;
                if (distance > StreetRules::ThrowReach || std::abs(deeper) <= DepthTolerance) continue;
                Add(Where(one.Enemy->GetNode()), "transform",
                    other.Name + " stands " + Number(distance) + " from it and " + Number(std::abs(deeper)) +
                        (deeper > 0 ? " further" : " nearer") + ": within a throw's reach (" +
                        Number(StreetRules::ThrowReach) + ") the two must stand level, or a fling at one passes the other by");
            }
    }

    /// Two stands this close in depth are level (the files carry two decimals).
    static constexpr float DepthTolerance = 0.001f;
    /// A load's feet may sit this far off the deck's top (the files carry two decimals).
    static constexpr float DeckTolerance = 0.02f;

    const Engine::Node& _root;
    std::vector<std::string> _problems;
};

}  // namespace

// The messages are plain text returned by value, so they remain usable after the level is gone.
std::vector<std::string> LevelRules::Check(const Engine::Node& root) { return Checker(root).Run(); }

}  // namespace Tools::LevelCheck
