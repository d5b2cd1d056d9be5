// Taking many root objects away at once: the time per object should stay flat as their
// number grows (5,000 to 80,000).
//   BM_DiscardInBatch   made inside an activation batch and destroyed there at once,
//                       first made first, as the loader's check of a scene does
//   BM_DestroyAtFrameEnd  live objects destroyed at the end of one frame
//   BM_UnloadScene      a loaded scene of that many roots replaced by an empty one
// Each root has a child and a component; `perObject` is the time per root.

#include "engine/scene/World.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct Mark : engine::Component {};

engine::SceneObject* makeRoot(engine::World& world) {
    engine::SceneObject* o = world.createObject("root");
    o->addComponent<Mark>();
    world.createObject("child", &o->transform())->addComponent<Mark>();
    return o;
}

void perObject(benchmark::State& state) {
    state.counters["perObject"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void checkEmpty(benchmark::State& state, const engine::World& world) {
    if (world.objectCount() != 0)
        state.SkipWithError("objects were left");
}

void BM_DiscardInBatch(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    engine::World world;
    std::vector<engine::SceneObject*> roots(n);
    for (auto _ : state) {
        engine::World::Batch batch(world);
        for (auto& r : roots)
            r = makeRoot(world);
        for (auto* r : roots)
            world.destroyImmediate(r);
    }
    checkEmpty(state, world);
    perObject(state);
}
BENCHMARK(BM_DiscardInBatch)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

void BM_DestroyAtFrameEnd(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    engine::World world;
    for (auto _ : state) {
        for (size_t i = 0; i < n; ++i)
            world.destroy(makeRoot(world));
        world.step();
    }
    checkEmpty(state, world);
    perObject(state);
}
BENCHMARK(BM_DestroyAtFrameEnd)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

void BM_UnloadScene(benchmark::State& state) {
    const auto n = state.range(0);
    engine::World world;
    world.scenes().addScene(0, "full", [n](engine::World& w, engine::Scene&) {
        for (int64_t i = 0; i < n; ++i)
            makeRoot(w);
    });
    world.scenes().addScene(1, "empty", [](engine::World&, engine::Scene&) {});
    for (auto _ : state) {
        state.PauseTiming();
        world.scenes().loadScene(0);
        world.step();
        state.ResumeTiming();
        world.scenes().loadScene(1);
        world.step();
    }
    checkEmpty(state, world);
    perObject(state);
}
BENCHMARK(BM_UnloadScene)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

} // namespace
