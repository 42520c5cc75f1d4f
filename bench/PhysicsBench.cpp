// PhysicsBench.cpp -- cost of a fixed physics step through PhysicsWorld against bare Bullet running the
// same 60 falling boxes, and heap allocations per step once the scene has settled into its contacts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

// The bare baseline needs Bullet's own headers, which only the engine library is given.
#if __has_include(<btBulletDynamicsCommon.h>)
#include <btBulletDynamicsCommon.h>
#define GRAPNEL_BENCH_HAS_BULLET 1
#else
#define GRAPNEL_BENCH_HAS_BULLET 0
#endif

#include "MallocCounter.h"

using Bench::AllocationCount;
using Bench::CountingAllocations;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int BoxCount = 60;
constexpr float FixedStep = 0.02f;
// Fall (up to 5 m), land, settle: 3 s, before the boxes fall asleep.
constexpr int StepsPerScene = 150;
// Allocations are counted from here on: every box has landed and its contacts exist.
constexpr int SettledStep = 100;

struct BoxPlacement {
    float X, Y, Z;
    float Yaw, Tilt;  // degrees
};

/// 6 x 10 boxes, 1.5 m apart, dropped from 1 to 5 m and turned so they land on edges and tumble.
std::vector<BoxPlacement> Placements() {
    std::vector<BoxPlacement> placements;
    for (int i = 0; i < BoxCount; ++i)
        placements.push_back({(i % 6 - 2.5f) * 1.5f, 1.0f + (i % 5), (i / 6 - 4.5f) * 1.5f, i * 17.0f, (i % 4) * 10.0f});
    return placements;
}

double Median(std::vector<double>& samples) {
    if (samples.empty()) return 0;
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

/// The scene as the game builds it: nodes, colliders and bodies in a World.
class EngineScene {
public:
    EngineScene() : _physics(_world.GetSystem<Engine::PhysicsWorld>()) {
        Engine::Log::SetEcho(false);
        Engine::Node* floor = _world.ActiveScene().CreateNode("Floor");
        floor->SetPosition({0, -0.5f, 0});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({40, 1, 40});
        for (const BoxPlacement& p : Placements()) {
            Engine::Node* node = _world.ActiveScene().CreateNode("Box");
            node->SetPosition({p.X, p.Y, p.Z});
            node->SetEulerAngles({p.Tilt, p.Yaw, 0});
            node->AddComponent<Engine::BoxCollider>();
            node->AddComponent<Engine::Rigidbody>();
        }
    }

    void Step() { _physics.OnFixedStep(FixedStep); }

private:
    Engine::World _world;
    Engine::PhysicsWorld& _physics;
};

#if GRAPNEL_BENCH_HAS_BULLET

/// The same bodies straight in a btDiscreteDynamicsWorld, with the settings PhysicsWorld gives them.
class BareScene {
public:
    BareScene() : _box(btVector3(0.5f, 0.5f, 0.5f)), _floorShape(btVector3(20, 0.5f, 20)) {
        _world.setGravity(btVector3(0, -9.81f, 0));
        _floor = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &_floorShape, btVector3(0, 0, 0)));
        _floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        _world.addRigidBody(_floor.get());
        btVector3 inertia;
        _box.calculateLocalInertia(1, inertia);
        // Angular drag 0.05 at a 0.02 s step, as Rigidbody's default converts.
        const float angularDamping = 1 - std::pow(1 / (1 + 0.05f * FixedStep), 1 / FixedStep);
        for (const BoxPlacement& p : Placements()) {
            auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &_box, inertia));
            btQuaternion rotation;
            rotation.setEulerZYX(0, p.Yaw * SIMD_RADS_PER_DEG, p.Tilt * SIMD_RADS_PER_DEG);
            body->setWorldTransform(btTransform(rotation, btVector3(p.X, p.Y, p.Z)));
            body->setDamping(0, angularDamping);
            body->setCcdMotionThreshold(0.5f);
            body->setCcdSweptSphereRadius(0.4f);
            _world.addRigidBody(body.get());
            _bodies.push_back(std::move(body));
        }
    }

    ~BareScene() {
        for (auto& body : _bodies) _world.removeRigidBody(body.get());
        _world.removeRigidBody(_floor.get());
    }

    void Step() { _world.stepSimulation(FixedStep, 1, FixedStep); }

private:
    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher{&_configuration};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world{&_dispatcher, &_broadphase, &_solver, &_configuration};
    btBoxShape _box;
    btBoxShape _floorShape;
    std::unique_ptr<btRigidBody> _floor;
    std::vector<std::unique_ptr<btRigidBody>> _bodies;
};

#endif

/// One benchmark iteration is one fixed step; a scene is rebuilt (untimed) every StepsPerScene steps.
template <class Scene>
void StepScene(benchmark::State& state) {
    std::vector<double> samples;
    samples.reserve(1 << 16);
    auto scene = std::make_unique<Scene>();
    int step = 0;
    for (auto _ : state) {
        if (step == StepsPerScene) {
            state.PauseTiming();
            scene.reset();
            scene = std::make_unique<Scene>();
            step = 0;
            state.ResumeTiming();
        }
        const auto start = Clock::now();
        scene->Step();
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        ++step;
    }
    state.counters["median_us"] = Median(samples);
}

void PhysicsWorldStep(benchmark::State& state) { StepScene<EngineScene>(state); }
BENCHMARK(PhysicsWorldStep)->Unit(benchmark::kMicrosecond)->Iterations(StepsPerScene * 20);

#if GRAPNEL_BENCH_HAS_BULLET

void BareBulletStep(benchmark::State& state) { StepScene<BareScene>(state); }
BENCHMARK(BareBulletStep)->Unit(benchmark::kMicrosecond)->Iterations(StepsPerScene * 20);

/// Both scenes through the same steps, interleaved scene by scene so that both see the same machine
/// load: median step of each, their ratio, and heap allocations per settled step in each.
void PhysicsWorldVersusBareBullet(benchmark::State& state) {
    std::vector<double> engineSamples, bareSamples;
    engineSamples.reserve(StepsPerScene * 64);
    bareSamples.reserve(StepsPerScene * 64);
    long engineAllocations = 0, bareAllocations = 0, settledSteps = 0;
    auto run = [](auto& scene, std::vector<double>& samples, long& allocations) {
        for (int step = 0; step < StepsPerScene; ++step) {
            const bool settled = step >= SettledStep;
            const long before = AllocationCount.load();
            CountingAllocations = settled;
            const auto start = Clock::now();
            scene.Step();
            const auto end = Clock::now();
            CountingAllocations = false;
            if (settled) allocations += AllocationCount.load() - before;
            samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    };
    for (auto _ : state) {
        EngineScene engine;
        run(engine, engineSamples, engineAllocations);
        BareScene bare;
        run(bare, bareSamples, bareAllocations);
        settledSteps += StepsPerScene - SettledStep;
    }
    const double engineMedian = Median(engineSamples);
    const double bareMedian = Median(bareSamples);
    state.counters["physics_world_us"] = engineMedian;
    state.counters["bare_bullet_us"] = bareMedian;
    state.counters["ratio"] = bareMedian > 0 ? engineMedian / bareMedian : 0;
    if (Bench::CountsAllocations()) {
        state.counters["world_allocs_per_step"] = static_cast<double>(engineAllocations) / settledSteps;
        state.counters["bare_allocs_per_step"] = static_cast<double>(bareAllocations) / settledSteps;
    }
}
BENCHMARK(PhysicsWorldVersusBareBullet)->Unit(benchmark::kMillisecond)->Iterations(20);

#else

void BareBulletStep(benchmark::State& state) {
    for (auto _ : state) state.SkipWithError("the bare Bullet baseline needs Bullet's include path on this target");
}
BENCHMARK(BareBulletStep)->Iterations(1);

#endif

}  // namespace
