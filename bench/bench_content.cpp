// Loading the demo pack: parsing every file, making and enabling the assets, and
// building every scene and template once (what `roomquest check` and `run` do first).

#include "engine/content/Pack.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

std::string demoPack() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "content" / "demo")
        .string();
}

void BM_LoadDemoPack(benchmark::State& state) {
    const std::string folder = demoPack();
    for (auto _ : state) {
        engine::World world;
        std::vector<engine::content::LoadError> errors;
        auto pack = engine::content::Pack::load(world, folder, errors);
        if (!pack) {
            state.SkipWithError(errors.empty() ? "the demo pack did not load"
                                               : errors.front().text().c_str());
            break;
        }
        benchmark::DoNotOptimize(pack.get());
    }
}
BENCHMARK(BM_LoadDemoPack)->Unit(benchmark::kMillisecond);

// Loading the start scene of an already loaded pack, the work of a scene change.
void BM_LoadDemoStartScene(benchmark::State& state) {
    engine::World world;
    std::vector<engine::content::LoadError> errors;
    auto pack = engine::content::Pack::load(world, demoPack(), errors);
    if (!pack) {
        state.SkipWithError("the demo pack did not load");
        return;
    }
    for (auto _ : state) {
        pack->start(world);
        world.step();
    }
}
BENCHMARK(BM_LoadDemoStartScene)->Unit(benchmark::kMicrosecond);

} // namespace
