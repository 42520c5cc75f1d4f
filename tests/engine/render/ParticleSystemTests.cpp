// ParticleSystemTests.cpp -- emission, lifetime, play and stop over a hierarchy, the pool cap, pause, data and determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonFieldWriter.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"

namespace Engine {
namespace {

using nlohmann::json;

/// A world with the render components registered, built from inline JSON and stepped in 1/60 s frames.
class ParticleTest : public ::testing::Test {
protected:
    // Members are initialized in declaration order, so _registry and _resources already exist when
    // _loader is constructed from them.
    ParticleTest() : _resources(std::filesystem::temp_directory_path()), _loader(_registry, _resources) {
        RegisterRenderComponents(_registry);
        Log::SetEcho(false);
        // The log is shared by the whole process, so lines left by an earlier test are dropped
        // here.
        Log::Clear();
    }

    /// `roots` is a JSON array of nodes; false with `_error` filled.
    bool Activate(const std::string& roots) {
        // By default json::parse throws on malformed text, so a broken fragment surfaces as an
        // exception and not through `_error`.
        const json data = json::parse("{ \"roots\": " + roots + " }");
        _error.clear();
        auto scene = _loader.LoadSceneFromJson(_world, "Test", data, "inline", _error);
        // A failed load returns before ActivateScene, so the world keeps the scene it already had.
        if (!scene) return false;
        _world.ActivateScene(std::move(scene));
        return true;
    }

    /// One node named "Fx" carrying a ParticleSystem with `fields` (a JSON object body), plus `children`.
    bool ActivateSystem(const std::string& fields, const std::string& children = "[]") {
        // `fields` is pasted right after a comma, so it must hold at least one member and no
        // trailing comma. `children` must be a complete JSON array.
        return Activate(R"([{ "name": "Fx", "components": [ { "type": "ParticleSystem", )" + fields +
                        R"( } ], "children": )" + children + " }]");
    }

    // Looks the component up in the active scene on each call, so it follows a later Activate. The
    // path must name an existing node that carries a ParticleSystem, since both results are
    // dereferenced directly.
    ParticleSystem& System(const std::string& path = "Fx") {
        return *_world.ActiveScene().Find(path)->GetComponent<ParticleSystem>();
    }

    // Sixty frames make one second of unscaled time.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) _world.Frame(1.0f / 60);
    }

    ComponentRegistry _registry;
    World _world;
    Resources _resources;
    SceneLoader _loader;
    std::string _error;
};

// With a zero emission rate the burst is the only source of particles, and equal lifetime bounds
// make all 25 die together.
constexpr const char* OneShotBurst =
    R"("burstCount": 25, "emissionRate": 0, "startLifetime": [0.5, 0.5], "looping": false, "duration": 1)";

TEST_F(ParticleTest, ABurstEmitsItsCountAndTheyAllDieAfterTheirLifetime) {
    ASSERT_TRUE(ActivateSystem(OneShotBurst)) << _error;
    ParticleSystem& system = System();
    EXPECT_TRUE(system.IsPlaying());
    Step(1);
    EXPECT_EQ(system.ParticleCount(), 25);
    Step(29);  // 29 frames old: 0.483 s of a 0.5 s life
    EXPECT_EQ(system.ParticleCount(), 25);
    // An age of 0.483 s is about 97% of a 0.5 s life, so a fade that ends at zero has to be nearly
    // complete.
    for (const Particle& particle : system.Particles()) EXPECT_LT(particle.CurrentColor.a, 0.1f) << "fades with age";
    // Two frames bring the age to about 0.517 s. One would land right on 0.5 s, where rounding
    // decides whether a particle is still alive.
    Step(2);
    EXPECT_EQ(system.ParticleCount(), 0);
    // This passes 1.5 s in total, beyond the 1 s duration, so a looping system would have burst a
    // second time by now.
    Step(60);
    EXPECT_EQ(system.ParticleCount(), 0) << "a non-looping cycle bursts once";
    EXPECT_FALSE(system.IsPlaying());
}

TEST_F(ParticleTest, ContinuousEmissionOverOneSecondMatchesTheRate) {
    // Most of these rates give a fraction per frame, such as 45.5 / 60 = 0.76, so the total only
    // comes out right if the remainder carries over between frames. 240 gives four whole particles
    // per frame.
    for (const float rate : {10.0f, 30.0f, 45.5f, 100.0f, 240.0f}) {
        SCOPED_TRACE(rate);
        ASSERT_TRUE(ActivateSystem(R"("emissionRate": )" + std::to_string(rate) +
                                   R"(, "startLifetime": [5, 5], "duration": 10)"))
            << _error;
        Step(60);
        // The 5 s lifetime outlasts the run, so the live count equals the emitted count. The
        // tolerance is needed because a whole count can never equal 45.5.
        EXPECT_NEAR(System().ParticleCount(), rate, 1.0);
    }
}

TEST_F(ParticleTest, StopReachesChildrenOnlyWhenAsked) {
    // At 60 per second the child emits about one particle a frame, and none dies during the test,
    // so its count grows exactly when it is emitting.
    const std::string child = R"([{ "name": "Sparks", "components": [ { "type": "ParticleSystem", "emissionRate": 60,
                                     "startLifetime": [5, 5] } ] }])";
    for (const bool withChildren : {true, false}) {
        SCOPED_TRACE(withChildren);
        ASSERT_TRUE(ActivateSystem(R"("emissionRate": 60, "startLifetime": [5, 5])", child)) << _error;
        Step(10);
        System().Stop(withChildren);
        // Taken after Stop, so any difference ten frames later comes from emission that went on
        // regardless.
        const int before = System("Fx/Sparks").ParticleCount();
        Step(10);
        EXPECT_FALSE(System().IsEmitting());
        EXPECT_EQ(System("Fx/Sparks").IsEmitting(), !withChildren);
        if (withChildren) EXPECT_EQ(System("Fx/Sparks").ParticleCount(), before);
        else EXPECT_GT(System("Fx/Sparks").ParticleCount(), before);
        EXPECT_GT(System().ParticleCount(), 0) << "a plain stop lets the live particles finish";

        // When withChildren is false the child was never stopped, so both systems must be emitting
        // afterwards in either pass.
        System().Play(withChildren);
        Step(10);
        EXPECT_TRUE(System().IsEmitting());
        EXPECT_TRUE(System("Fx/Sparks").IsEmitting());
    }
}

TEST_F(ParticleTest, StopWithClearEmptiesAtOnce) {
    const std::string child = R"([{ "name": "Sparks", "components": [ { "type": "ParticleSystem", "burstCount": 8 } ] }])";
    ASSERT_TRUE(ActivateSystem(R"("burstCount": 20, "startLifetime": [5, 5])", child)) << _error;
    Step(2);
    // Without live particles beforehand, the zero counts after the clear would prove nothing.
    ASSERT_GT(System().ParticleCount(), 0);
    // The first argument reaches the children, the second removes live particles instead of
    // letting them finish.
    System().Stop(true, true);
    EXPECT_EQ(System().ParticleCount(), 0);
    EXPECT_EQ(System("Fx/Sparks").ParticleCount(), 0);
    EXPECT_FALSE(System().IsPlaying());
    // A few more frames show that the cleared system does not burst or emit again by itself.
    Step(5);
    EXPECT_EQ(System().ParticleCount(), 0);
}

TEST_F(ParticleTest, MaxParticlesCapsThePoolWithoutGrowingIt) {
    // The burst of 100 fills all 16 slots in the first frame, and 500 per second keeps asking for
    // about 8 more each frame. No slot frees up, since the run lasts about half a second against a
    // 5 s life.
    ASSERT_TRUE(ActivateSystem(R"("maxParticles": 16, "burstCount": 100, "emissionRate": 500, "startLifetime": [5, 5])"))
        << _error;
    Step(1);
    // The storage address is kept so that a reallocation shows up at the end, even if the count
    // stayed at 16.
    const Particle* pool = System().Particles().data();
    EXPECT_EQ(System().ParticleCount(), 16);
    // Particles requested by hand are bound by the same cap as the burst and the steady rate.
    System().Emit(10);
    Step(30);
    EXPECT_EQ(System().ParticleCount(), 16);
    EXPECT_EQ(System().Particles().data(), pool);
}

TEST_F(ParticleTest, APausedGameFreezesParticles) {
    ASSERT_TRUE(ActivateSystem(R"("emissionRate": 30, "startLifetime": [0.5, 0.5], "gravityModifier": 1)")) << _error;
    Step(10);
    // Copied out, because the system's own particles are what the later frames would change.
    const std::vector<Particle> before(System().Particles().begin(), System().Particles().end());
    _world.GetTime().SetTimeScale(0);
    // These 120 frames would be 2 s of running time, four times the lifetime, so particles that
    // aged on unscaled time would all be gone.
    Step(120);
    ASSERT_EQ(System().ParticleCount(), static_cast<int>(before.size()));
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(System().Particles()[i].Position, before[i].Position);
        EXPECT_EQ(System().Particles()[i].Age, before[i].Age);
    }
    _world.GetTime().SetTimeScale(1);
    // The oldest particle is still well under 0.5 s here, so index 0 has not expired and can be
    // compared with its earlier position.
    Step(1);
    EXPECT_NE(System().Particles()[0].Position, before[0].Position);
}

TEST_F(ParticleTest, GravityAndLocalSpaceMoveParticlesAsTheirSystemSays) {
    ASSERT_TRUE(ActivateSystem(
        R"("burstCount": 1, "emissionRate": 0, "startSpeed": [0, 0], "shape": "point", "gravityModifier": 2,
           "startLifetime": [5, 5], "simulationSpace": "local")"))
        << _error;
    // The spawning frame is stepped apart from the 30 that are measured. One frame of this gravity
    // adds 2 * 9.81 / 60 = 0.33 to the speed, far over the tolerance, so the particle must not
    // accelerate in the frame it appears.
    Step(1);
    Step(30);
    const Particle& particle = System().Particles()[0];
    EXPECT_NEAR(particle.Velocity.y, -2 * 9.81f * 0.5f, 1e-3f);
    // Local space: moving the node carries the drawn particle with it.
    _world.ActiveScene().Find("Fx")->SetPosition({10, 0, 0});
    // The particle starts at the node's origin with no speed and falls along y only, so its local
    // x is 0 and the world x is the node's 10.
    EXPECT_NEAR(System().ParticleToWorldMatrix().MultiplyPoint(particle.Position).x, 10, 1e-4f);
}

TEST_F(ParticleTest, DragSlowsEveryParticleByTheSameShareOfASecondAtAnyFrameRate) {
    const char* fields = R"("burstCount": 1, "emissionRate": 0, "startSpeed": [4, 4], "shape": "point",
        "startLifetime": [5, 5], "drag": 2)";
    // Multiplying by exp(-2 * dt) each frame gives exp(-2) after a second at either rate, leaving
    // a speed of 0.541. A plain factor of 1 - 2 * dt would leave about 0.523 at 60 frames a second
    // and 0.486 at 20.
    for (const float frame : {1.0f / 60, 1.0f / 20}) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(ActivateSystem(fields)) << _error;
        _world.Frame(frame);  // the burst
        // Rounded because 1 / frame in floats may fall just beside 60 or 20, and truncating could
        // lose a frame.
        for (int i = 0; i < static_cast<int>(std::lround(1 / frame)); ++i) _world.Frame(frame);
        EXPECT_NEAR(System().Particles()[0].Velocity.Magnitude(), 4 * std::exp(-2.0f), 1e-3f);
    }
}

TEST_F(ParticleTest, FieldsLoadFromDataByTheirNames) {
    ASSERT_TRUE(ActivateSystem(R"("duration": 2.5, "looping": false, "playOnAwake": false, "startLifetime": [0.5, 1.5],
        "startSpeed": [1, 2], "startSize": [0.1, 0.3], "startColor": "#FF8000", "startColorTo": "#FFFF00",
        "emissionRate": 12, "burstCount": 7, "gravityModifier": 0.5, "maxParticles": 64, "shape": "sphere",
        "shapeRadius": 0.75, "shapeAngle": 30, "simulationSpace": "local", "sizeOverLife": 0.25, "additive": true,
        "seed": 9)"))
        << _error;
    json dumped = json::object();
    JsonFieldWriter writer(dumped);
    // Writes the fields back under their data names, so one pass checks both name and value.
    // Indexing a missing key in `dumped` yields null, which fails the comparison.
    System().VisitFields(writer);
    // The numbers compared here are exact in binary. A value such as 0.1 would differ once widened
    // from float to double.
    EXPECT_EQ(dumped["duration"], 2.5);
    EXPECT_EQ(dumped["looping"], false);
    EXPECT_EQ(dumped["startLifetime"], json::parse("[0.5, 1.5]"));
    EXPECT_EQ(dumped["burstCount"], 7);
    EXPECT_EQ(dumped["maxParticles"], 64);
    EXPECT_EQ(dumped["shape"], "sphere");
    EXPECT_EQ(dumped["simulationSpace"], "local");
    EXPECT_EQ(dumped["additive"], true);
    EXPECT_EQ(dumped["seed"], 9);
    EXPECT_EQ(System().MaxParticles(), 64);
    EXPECT_FALSE(System().IsPlaying()) << "playOnAwake false";
    Step(5);
    // The burst of 7 would show up here if the system had started.
    EXPECT_EQ(System().ParticleCount(), 0);
}

TEST_F(ParticleTest, BadValuesAreRefusedWithAPreciseError) {
    struct Case {
        const char* Fields;
        // Matched as a substring, of the log line for a bad number or of `_error` for a failed
        // load.
        const char* Expected;
        bool LoadFails;  // a wrong JSON type fails the load; a bad number falls back to the default
    };
    const Case cases[] = {
        {R"("maxParticles": 0)", "maxParticles (needs 1..10000) 0", false},
        {R"("maxParticles": 20000)", "maxParticles (needs 1..10000) 20000", false},
        {R"("startLifetime": [2, 1])", "startLifetime (needs 0 < min <= max) [2.000000, 1.000000]", false},
        {R"("startLifetime": [0, 1])", "startLifetime (needs 0 < min <= max)", false},
        {R"("startSize": [-1, 1])", "startSize (needs 0 <= min <= max)", false},
        {R"("emissionRate": -3)", "emissionRate (needs >= 0) -3", false},
        {R"("burstCount": -1)", "burstCount (needs >= 0) -1", false},
        {R"("shapeAngle": 95)", "shapeAngle (needs 0 <= degrees < 90) 95", false},
        {R"("duration": 0)", "duration 0", false},
        {R"("drag": -1)", "drag (needs >= 0) -1", false},
        {R"("startSpeed": 3)", "expected [x, y]", true},
        {R"("shape": "cube")", "cube", true},
        {R"("additive": "yes")", "expected a boolean", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fields);
        // Cleared for each case so that the diagnostic read below cannot be one left by the case
        // before.
        Log::Clear();
        const bool loaded = ActivateSystem(c.Fields);
        EXPECT_EQ(loaded, !c.LoadFails);
        if (c.LoadFails) {
            EXPECT_NE(_error.find(c.Expected), std::string::npos) << _error;
            EXPECT_NE(_error.find("/roots/0/components/0/"), std::string::npos) << "names the JSON path: " << _error;
            // Nothing was activated, so the world still holds the previous case's scene and there
            // is no fallback to step.
            continue;
        }
        const auto lines = Log::RecentDiagnostics(1);
        // An assertion, since the lines below index element 0.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("ParticleSystem on 'Fx'"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.Expected), std::string::npos) << lines[0];
        Step(2);  // the defaults it fell back on still run
    }
}

/// Positions of every particle of a fresh world after `frames`, and the game's random draw after it.
std::vector<Vector3> RunOnce(int seed, int frames, float& gameRandom) {
    // Each run has its own registry, world and loader, so the only state two runs share is
    // process-wide, such as the Random stream.
    ComponentRegistry registry;
    RegisterRenderComponents(registry);
    World world;
    Resources resources(std::filesystem::temp_directory_path());
    SceneLoader loader(registry, resources);
    std::string error;
    // Speed, lifetime, size and colour all span a range, so a different random sequence shows up
    // in many values.
    const json data = json::parse(R"({ "roots": [{ "name": "Fx", "transform": { "r": [0, 30, 0] }, "components": [
        { "type": "ParticleSystem", "burstCount": 30, "emissionRate": 40, "startSpeed": [1, 6], "startLifetime": [0.3, 2],
          "startSize": [0.1, 0.5], "startColor": "#FF0000", "startColorTo": "#0000FF", "gravityModifier": 0.3,
          "shape": "cone", "shapeRadius": 0.4, "seed": )" + std::to_string(seed) + " } ] }] }");
    auto scene = loader.LoadSceneFromJson(world, "Test", data, "inline", error);
    EXPECT_TRUE(scene) << error;
    // ASSERT macros need a void function, so the failure returns by hand. `gameRandom` is then
    // left as the caller set it.
    if (!scene) return {};
    world.ActivateScene(std::move(scene));
    // Seeded after activation, so the draw at the end is shifted by any use of the game's stream
    // during the frames.
    Random::InitState(77);
    for (int i = 0; i < frames; ++i) world.Frame(1.0f / 60);
    gameRandom = Random::Value();
    std::vector<Vector3> positions;
    for (const Particle& particle : world.ActiveScene().Find("Fx")->GetComponent<ParticleSystem>()->Particles()) {
        positions.push_back(particle.Position);
        positions.push_back(particle.Velocity);
        // Size, red and blue are packed into a vector to join the comparison. Green is zero in
        // both start colours, so it would add nothing.
        positions.push_back({particle.Size, particle.CurrentColor.r, particle.CurrentColor.b});
    }
    return positions;
}

TEST(ParticleDeterminismTest, TheSameSeedRepeatsAndTheGameStreamIsUntouched) {
    Log::SetEcho(false);
    float firstRandom = 0, secondRandom = 0, otherRandom = 0;
    const std::vector<Vector3> first = RunOnce(5, 90, firstRandom);
    const std::vector<Vector3> second = RunOnce(5, 90, secondRandom);
    const std::vector<Vector3> other = RunOnce(6, 90, otherRandom);
    // Two empty results would compare equal, so the run must leave particles alive.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    // The reference is the first draw after the same seed with no frames in between. Matching it
    // means the particles drew nothing from the game's stream, whatever their own seed.
    Random::InitState(77);
    const float untouched = Random::Value();
    EXPECT_EQ(firstRandom, untouched);
    EXPECT_EQ(otherRandom, untouched);
}

}  // namespace
}  // namespace Engine
