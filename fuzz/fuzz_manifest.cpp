// The dataset manifest reader: the input is the manifest of a dataset folder that
// holds the demo's target images.

#include "engine/ar/ArRuntime.h"
#include "engine/ar/DataSet.h"
#include "engine/scene/World.h"
#include "fuzz/FuzzFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The images a manifest may name: ROOMQUEST_FUZZ_IMAGES, the demo's target folder.
    namespace fs = std::filesystem;
    if (const char* images = std::getenv("ROOMQUEST_FUZZ_IMAGES")) {
        std::error_code ec;
        fs::copy(images, fuzz::folder() / fs::path(images).filename(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto manifest = fuzz::write("1908-TALWICK.json",
                                      std::string_view(reinterpret_cast<const char*>(data), size));
    engine::World world;
    engine::ar::DataSet* set = engine::ar::runtime(world).createDataSet();
    std::string path = manifest.string();
    path.resize(path.size() - 5); // the dataset is named without ".json"
    if (!set->load(path, engine::ar::StorageType::Absolute) && set->error().empty())
        __builtin_trap();
    return 0;
}
