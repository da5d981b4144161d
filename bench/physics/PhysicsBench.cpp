// The collision pass of a level: one moving capsule (the mermaid) among 2,000 colliders that
// stay put (pickups, pearls, hoops, hazards, rocks), spread along a 2 km corridor.
#include <benchmark/benchmark.h>

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace {

struct Level {
    tt::Scene scene{"bench", 0};
    tt::GameObject* mermaid = nullptr;
    std::vector<tt::GameObject*> things;

    explicit Level(int count) {
        for (int i = 0; i < count; ++i) {
            tt::GameObject* o = scene.CreateObject("Thing");
            // A corridor 20 wide, one thing per metre, a few overlapping their neighbours.
            o->SetPosition({static_cast<float>((i * 7) % 20) - 10.0f, static_cast<float>(i % 3), static_cast<float>(i)});
            switch (i % 4) {
                case 0: o->AddComponent<tt::BoxCollider>()->size = {2, 2, 1}; break;
                case 1: o->AddComponent<tt::SphereCollider>()->isTrigger = true; break;
                case 2: o->AddComponent<tt::CapsuleCollider>(); break;
                default: o->AddComponent<tt::BoxCollider>()->isTrigger = true; break;
            }
            things.push_back(o);
        }
        mermaid = scene.CreateObject("Mermaid");
        auto* body = mermaid->AddComponent<tt::CapsuleCollider>();
        body->direction = tt::CapsuleAxis::Z;
        // Settle: every collider joins the world once.
        scene.Service<tt::PhysicsWorld>().OnPhysicsStep(scene, 0.02f);
    }
};

void BM_PhysicsStep_OneMoverAmongStatic(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    tt::PhysicsWorld& world = level.scene.Service<tt::PhysicsWorld>();
    float z = 0;
    for (auto _ : state) {
        z += 0.36f;  // 18 units per second at 50 steps per second
        if (z > 1990) z = 0;
        level.mermaid->SetPosition({0, 1, z});
        world.OnPhysicsStep(level.scene, 0.02f);
    }
    state.counters["touching"] = static_cast<double>(world.TouchingPairCount());
}
BENCHMARK(BM_PhysicsStep_OneMoverAmongStatic)->Arg(2000)->Unit(benchmark::kMicrosecond);

// For scale: the same level when every collider moves every step (tweened hazards everywhere).
void BM_PhysicsStep_AllMoving(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    tt::PhysicsWorld& world = level.scene.Service<tt::PhysicsWorld>();
    float t = 0;
    for (auto _ : state) {
        t += 0.02f;
        for (size_t i = 0; i < level.things.size(); ++i) {
            glm::vec3 p = level.things[i]->position();
            p.y = static_cast<float>(i % 3) + 0.5f * std::sin(t + static_cast<float>(i));
            level.things[i]->SetPosition(p);
        }
        world.OnPhysicsStep(level.scene, 0.02f);
    }
}
BENCHMARK(BM_PhysicsStep_AllMoving)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
