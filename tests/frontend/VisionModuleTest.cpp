// The vision module loaded on use, and the targets' ratings kept between checks.

#include "frontend/ar/VisionModule.h"
#include "engine/ar/TargetPicture.h"
#include "engine/core/RegularFile.h"
#include "frontend/ar/RatingCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace engine;
using namespace engine::ar;
namespace fs = std::filesystem;

namespace {

struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "rq-vision-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path); }
};

TEST(VisionModule, AMissingOrForeignModuleIsRefusedByName) {
    TempFolder empty;
    std::string error;
    EXPECT_EQ(loadVisionModule(empty.path, error), nullptr);
    EXPECT_EQ(error.rfind("vision support not installed: ", 0), 0u) << error;
    EXPECT_NE(error.find((empty.path / kVisionModuleFile).string()), std::string::npos) << error;

    // A shared library that is not the module (the video module under its name).
    TempFolder foreign;
    std::string modules;
    auto module = visionModuleFile(modules);
    ASSERT_FALSE(module.empty()) << modules;
    fs::copy_file(module.parent_path().parent_path() / "app" / "libroomquest_video.so",
                  foreign.path / kVisionModuleFile);
    error.clear();
    EXPECT_EQ(loadVisionModule(foreign.path, error), nullptr);
    EXPECT_NE(error.find("is not the vision module"), std::string::npos) << error;

    error.clear();
    const VisionModule* loaded = visionModule(error);
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_EQ(loaded->interface, kVisionInterface);
}

// Each rating as a line, the way check shows it.
std::vector<std::string> lines(const std::vector<TargetRating>& ratings) {
    std::vector<std::string> out;
    for (auto& r : ratings)
        out.push_back(r.name + ": " + describeRating(r));
    return out;
}

void drawPicture(const fs::path& file, const std::string& name) {
    std::string error;
    std::string png = targetPicturePng({name, 480, 480}, error);
    ASSERT_FALSE(png.empty()) << error;
    ASSERT_TRUE(writeFileAtomically(file, png, error)) << error;
}

TEST(RatingCache, KeepsASetsRatingUntilOneOfItsPicturesChanges) {
    TempFolder cache, pictures;
    const char* before = std::getenv("XDG_CACHE_HOME");
    std::string kept = before ? before : "";
    setenv("XDG_CACHE_HOME", cache.path.c_str(), 1);
    std::string error;
    const VisionModule* module = visionModule(error);
    ASSERT_NE(module, nullptr) << error;

    std::vector<RatedImage> images;
    for (const char* name : {"alpha", "bravo", "charlie"}) {
        fs::path file = pictures.path / (std::string(name) + ".png");
        drawPicture(file, name);
        images.push_back({name, file.string(), 0.15});
    }
    RatingLimits limits;
    limits.similarShare = 0.01; // so that the pairs' likeness shows in the lines
    // What the cache gives, or "not kept".
    auto keptLines = [&] {
        auto r = rateThroughCache(images, limits, nullptr, false, error);
        return r ? lines(r->ratings) : std::vector<std::string>{"not kept"};
    };
    auto measuredLines = [&] {
        auto r = rateThroughCache(images, limits, module, false, error);
        EXPECT_TRUE(r && r->measured) << error;
        return r ? lines(r->ratings) : std::vector<std::string>{};
    };
    const std::vector<std::string> notKept = {"not kept"};

    EXPECT_EQ(keptLines(), notKept);
    auto first = measuredLines();
    EXPECT_EQ(first, lines(rateTargets(images, limits)));
    EXPECT_EQ(keptLines(), first);

    // One picture changed: the set is measured again (its neighbours' smallest prints
    // may change with it) and reads as a fresh rating.
    drawPicture(images[1].file, "delta");
    EXPECT_EQ(keptLines(), notKept);
    auto changed = measuredLines();
    EXPECT_EQ(changed, lines(rateTargets(images, limits)));
    EXPECT_EQ(keptLines(), changed);
    // The set as it was is still kept beside it.
    drawPicture(images[1].file, "bravo");
    EXPECT_EQ(keptLines(), first);

    // A damaged cache file is no cache; it is written anew.
    for (auto& entry : fs::directory_iterator(ratingCacheFolder()))
        ASSERT_TRUE(writeFileAtomically(entry.path(), "{\"sets\": [", error)) << error;
    EXPECT_EQ(keptLines(), notKept);
    measuredLines();
    EXPECT_EQ(keptLines(), first);

    // A picture that cannot be read is measured, and reported, every time.
    images.push_back({"missing", (pictures.path / "missing.png").string(), 0.15});
    auto missing = measuredLines();
    ASSERT_EQ(missing.size(), 4u);
    EXPECT_NE(missing[3].find("cannot be read"), std::string::npos) << missing[3];
    EXPECT_EQ(keptLines(), notKept);

    if (before)
        setenv("XDG_CACHE_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}

} // namespace
