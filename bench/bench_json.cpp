// Reading JSON: the time to read a text grows with its size, however many objects one
// array holds. Each benchmark runs at 40k, 80k and 160k objects and reports the fitted
// complexity (an O(N) fit with a flat per-object time is linear reading).

#include "engine/content/JsonNode.h"
#include "engine/content/Pack.h"
#include "engine/scene/World.h"
#include "frontend/Script.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// `n` elements made by `element(i)`, as one JSON array.
template <class F> std::string arrayOf(int64_t n, F&& element) {
    std::string text = "[";
    for (int64_t i = 0; i < n; ++i) {
        // The separator goes before each element except the first, because JSON allows no trailing
        // comma; with `n` 0 the result is "[]".
        if (i)
            text += ",\n";
        text += element(i);
    }
    return text + "]";
}

std::string objectElement(int64_t i) {
    // For `i` 7 this gives {"name": "o7", "transform": {"position": [1, 2, 3]}}, so objects differ
    // only in the number in their name.
    return R"({"name": "o)" + std::to_string(i) + R"(", "transform": {"position": [1, 2, 3]}})";
}

void BM_ParseArrayOfObjects(benchmark::State& state) {
    // The text is built before the loop, so the timing covers parsing and the release of `doc` at
    // the end of each pass.
    const std::string text = arrayOf(state.range(0), objectElement);
    for (auto _ : state) {
        std::string error;
        auto doc = engine::content::JsonDocument::parse(text, error);
        if (!doc) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(doc.get());
    }
    // N is the object count, which can stand for text size because an element grows only by the
    // digits of its index.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseArrayOfObjects)
    ->Arg(40000)
    ->Arg(80000)
    ->Arg(160000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_ParseScriptOfSteps(benchmark::State& state) {
    const std::string text = arrayOf(state.range(0), [](int64_t i) {
        // Times rise by 0.01 per step, keeping the steps in time order; `i` 250 is written as
        // 2.500000.
        return R"({"at": )" + std::to_string(0.01 * static_cast<double>(i)) +
               R"(, "do": "click", "position": [540, 960]})";
    });
    for (auto _ : state) {
        std::vector<engine::content::LoadError> errors;
        auto script = engine::content::Script::parse(text, "steps.json", errors);
        if (!script) {
            state.SkipWithError(errors.empty() ? "the script was refused"
                                               : errors.front().text().c_str());
            break;
        }
        benchmark::DoNotOptimize(&*script);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseScriptOfSteps)
    ->Arg(40000)
    ->Arg(80000)
    ->Arg(160000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A pack whose one scene holds `n` objects, loaded as `check` and `run` load it.
class ScenePack {
public:
    // The process id keeps benchmark processes running at the same time out of each other's
    // folder.
    explicit ScenePack(int64_t n)
        : folder_(std::filesystem::temp_directory_path() /
                  ("roomquest-bench-json-" + std::to_string(getpid()))) {
        // This also makes `folder_` itself and must come before the writes, since an ofstream
        // creates no directories.
        std::filesystem::create_directories(folder_ / "scenes");
        write("project.json",
              R"({"scenes": [{"name": "Main", "buildIndex": 0, "files": "scenes/main.json"}]})");
        write("scenes/main.json", R"({"objects": )" + arrayOf(n, objectElement) + "}");
    }
    ~ScenePack() { std::filesystem::remove_all(folder_); }
    std::string path() const { return folder_.string(); }

private:
    void write(const std::string& name, const std::string& text) {
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before a load reads it.
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    std::filesystem::path folder_;
};

void BM_LoadSceneOfObjects(benchmark::State& state) {
    // Written once outside the timed loop; the files stay until the function returns, so every
    // pass reads the same pack.
    ScenePack pack(state.range(0));
    for (auto _ : state) {
        // A fresh world per pass keeps loads from piling up; `loaded`, declared later, is
        // destroyed before it.
        engine::World world;
        std::vector<engine::content::LoadError> errors;
        auto loaded = engine::content::Pack::load(world, pack.path(), errors);
        // Reported errors stop the run even if a pack came back, so a partial load is not timed as
        // a full one.
        if (!loaded || !errors.empty()) {
            state.SkipWithError(errors.empty() ? "the pack did not load"
                                               : errors.front().text().c_str());
            break;
        }
        benchmark::DoNotOptimize(loaded.get());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadSceneOfObjects)
    ->Arg(40000)
    ->Arg(80000)
    ->Arg(160000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
