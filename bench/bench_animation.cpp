// 100 animators, each with state hooks (callback lists, a float variable driven over
// the state's time, a loop-window trigger), stepping one frame.

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "framework/animator/FloatVariableStateBehavior.h"
#include "framework/animator/RandomTriggerStateBehavior.h"
#include "framework/animator/StateBehaviorEvent.h"

#include <benchmark/benchmark.h>

namespace {

// A world whose animators all run one shared graph: Idle leaves for Talk on the Next trigger, Talk
// returns on exit time, and the hooks of both states count into the single `updates`.
struct Scene {
    engine::World world;
    int updates = 0;

    explicit Scene(int animators) {
        auto* g = world.assets().create<engine::AnimatorController>("graph");
        g->addParameter("Next", engine::AnimatorParameterType::Trigger);
        g->addState("Idle", 1.0, true);
        g->addState("Talk", 2.0);
        g->addTransition("Idle", "Talk")
            .conditions.push_back({"Next", engine::AnimatorConditionMode::If, 0});
        auto& back = g->addTransition("Talk", "Idle");
        // This transition has no condition, so time in Talk is what brings an animator back to
        // Idle.
        back.hasExitTime = true;
        for (const char* s : {"Idle", "Talk"}) {
            auto& ev = g->addHook<game::StateBehaviorEvent>(s);
            // The hook keeps `this`, so a Scene must stay where it was built while its world
            // steps.
            ev.onStateUpdate.add([this] { ++updates; });
            auto& fv = g->addHook<game::FloatVariableStateBehavior>(s);
            // One variable per state, "v.Idle" and "v.Talk", made once for the graph and not per
            // animator.
            fv.input = world.assets().create<game::FloatVariable>(std::string("v.") + s);
            fv.minValue = 0;
            fv.maxValue = 1;
            fv.maxOffset = 1;
            auto& rt = g->addHook<game::RandomTriggerStateBehavior>(s);
            rt.chance = 0.5f;
            rt.triggerName = "Next";
        }
        for (int i = 0; i < animators; ++i) {
            auto* a = world.createObject("a" + std::to_string(i))->addComponent<engine::Animator>();
            a->setController(g);
        }
        world.stepFrames(2); // entered, and a frame's delta to step with
    }
};

void BM_AnimationStep100(benchmark::State& state) {
    Scene scene(100);
    auto& system = scene.world.system<engine::AnimationSystem>();
    // Calling the system directly leaves out the rest of the world's frame; the delta stays the
    // one left by the constructor's frames.
    for (auto _ : state)
        system.animate(0);
    benchmark::DoNotOptimize(scene.updates);
    // The constructor's two frames also added to `updates`, hence the 2: 1000 iterations divide by
    // 1002.
    state.counters["hook_updates_per_step"] = benchmark::Counter(
        static_cast<double>(scene.updates) / static_cast<double>(state.iterations() + 2));
}
BENCHMARK(BM_AnimationStep100)->Unit(benchmark::kMicrosecond);

void BM_WorldFrame100Animators(benchmark::State& state) {
    Scene scene(100);
    for (auto _ : state)
        scene.world.step();
}
BENCHMARK(BM_WorldFrame100Animators)->Unit(benchmark::kMicrosecond);

} // namespace
