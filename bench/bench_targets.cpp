// The printed targets' tools on the demo's 20 targets: drawing a picture, rating the
// whole set (what `roomquest check` adds to a check) and writing the printable sheet.

#include "engine/ar/ArRuntime.h"
#include "engine/ar/TargetPicture.h"
#include "engine/ar/TargetRating.h"
#include "engine/ar/TargetSheet.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace engine::ar;

struct DemoTargets {
    std::vector<RatedImage> images;
    std::vector<SheetTarget> sheet;
    std::string error;
};

const DemoTargets& demoTargets() {
    static const DemoTargets targets = [] {
        DemoTargets t;
        engine::World world;
        DataSet& d = *runtime(world).createDataSet();
        // The source tree: above this file when it was compiled from a path that
        // still leads there, else the current folder (`make bench` runs at the top).
        namespace fs = std::filesystem;
        fs::path root = fs::path(__FILE__).parent_path().parent_path();
        if (!fs::exists(root / "content/demo/project.json"))
            root = fs::current_path();
        auto path = fs::absolute(root / "content/demo/StreamingAssets/ImageTargets/1908-TALWICK");
        if (!d.load(path.string(), engine::ar::StorageType::Absolute))
            t.error = d.error();
        for (auto* tr : d.trackables()) {
            t.images.push_back({tr->name, tr->image});
            t.sheet.push_back({tr->name, tr->image, tr->width, {}});
        }
        world.shutdown();
        return t;
    }();
    return targets;
}

void BM_DrawTargetPicture(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    std::string error;
    for (auto _ : state) {
        std::string png = targetPicturePng({"restRoom_start", side, side}, error);
        benchmark::DoNotOptimize(png.data());
    }
}
BENCHMARK(BM_DrawTargetPicture)->Arg(640)->Arg(1280)->Unit(benchmark::kMillisecond);

// Describing every picture and comparing every pair (190 pairs).
void BM_RateDemoTargets(benchmark::State& state) {
    const DemoTargets& t = demoTargets();
    if (!t.error.empty()) {
        state.SkipWithError(t.error.c_str());
        return;
    }
    for (auto _ : state) {
        auto ratings = rateTargets(t.images);
        benchmark::DoNotOptimize(ratings.data());
    }
    state.counters["targets"] = static_cast<double>(t.images.size());
}
BENCHMARK(BM_RateDemoTargets)->Unit(benchmark::kMillisecond);

void BM_WriteDemoSheet(benchmark::State& state) {
    const DemoTargets& t = demoTargets();
    if (!t.error.empty()) {
        state.SkipWithError(t.error.c_str());
        return;
    }
    auto pdf = std::filesystem::temp_directory_path() /
               ("roomquest-bench-sheet-" + std::to_string(::getpid()) + ".pdf");
    for (auto _ : state) {
        SheetResult result;
        std::string error;
        if (!writeTargetSheet(t.sheet, *paperNamed("a4"), "bench", pdf.string(), result, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    std::error_code ec;
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(pdf, ec)) / 1e6;
    std::filesystem::remove(pdf, ec);
}
BENCHMARK(BM_WriteDemoSheet)->Unit(benchmark::kMillisecond);

} // namespace
