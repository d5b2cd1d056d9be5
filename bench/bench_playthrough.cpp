// The demo's whole play-through (scripts/playthrough.json) as the headless runner plays
// it: a virtual 60 fps clock, the scripted device, a fresh preference file.
//   BM_Playthrough       the frames of the script and one second more (the pack's
//                        load is left out of `realTime`)
//   BM_LoadAndPlay       the same with the pack's load and start counted too
// Each reports `realTime`, how many times faster than real time the script plays,
// beside its floor `floor` (1,000), and checks the end line of the script in the log.
// The iteration's time (Google Benchmark's own column) includes the load in both.

#include "tests/support/DemoScriptRun.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

constexpr double kFloor = 1000;
constexpr const char* kScript = "scripts/playthrough.json";
constexpr const char* kEndLine = "Fin de la démo";

bool start(benchmark::State& state, test::DemoScriptRun& run) {
    std::string error;
    if (run.load(error))
        return true;
    state.SkipWithError(("the demo did not load: " + error).c_str());
    return false;
}

// Plays the script once per iteration; `withLoad` counts the pack's load in the time.
void playThrough(benchmark::State& state, bool withLoad) {
    using Clock = std::chrono::steady_clock;
    double played = 0, seconds = 0;
    bool ended = true;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        test::DemoScriptRun run(kScript);
        if (!start(state, run))
            return;
        if (!withLoad)
            t0 = Clock::now();
        run.run();
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        played += run.now();
        ended = ended && run.log().contains(kEndLine);
    }
    state.counters["realTime"] = seconds > 0 ? played / seconds : 0;
    state.counters["floor"] = kFloor;
    if (!ended)
        state.SkipWithError("the play-through did not reach its end line");
}

void BM_Playthrough(benchmark::State& state) {
    playThrough(state, false);
}
BENCHMARK(BM_Playthrough)->Unit(benchmark::kMillisecond);

void BM_LoadAndPlay(benchmark::State& state) {
    playThrough(state, true);
}
BENCHMARK(BM_LoadAndPlay)->Unit(benchmark::kMillisecond);

} // namespace
