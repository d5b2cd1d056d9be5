/*
 * Checks how a dataset loads its manifest: the targets it yields, the reason it gives for a bad
 * manifest, and how a path is resolved for its storage type. Tests write manifests and images into
 * a temporary folder, load them through a new dataset and then read its trackables or its error
 * text.
 */
#include "engine/ar/ArRuntime.h"
#include "tests/engine/ar/DataSetFolder.h"
#include "tests/support/TestWorld.h"

#include <filesystem>
#include <sys/stat.h>

using namespace engine;
using namespace engine::ar;

namespace {

class DataSets : public test::TestWorld {
protected:
    test::DataSetFolder files;
    // Each attempt gets a new dataset because one that has loaded refuses a second load. The
    // reference comes from the runtime of this test's world.
    DataSet& fresh() { return *runtime(world).createDataSet(); }
};

TEST_F(DataSets, LoadsTargetsWithTheirImagesAndWidths) {
    files.writePng("1908-TALWICK/red_start.png", 300, 200);
    // Only the opening of a JPEG file, with no picture behind it; that is enough for the dataset
    // to accept the image.
    files.write("1908-TALWICK/blue_game.jpg", "\xFF\xD8\xFF\xE0 jpeg body");
    files.write("1908-TALWICK.json", R"({"name": "1908-TALWICK", "targets": [
        {"name": "red_start", "image": "1908-TALWICK/red_start.png", "width": 0.21},
        {"name": "blue_game", "image": "1908-TALWICK/blue_game.jpg", "width": 0.1}]})");
    DataSet& d = fresh();
    std::string path = files.path("1908-TALWICK");
    ASSERT_TRUE(d.load(path, StorageType::Absolute)) << d.error();
    EXPECT_EQ(d.path(), path);
    auto t = d.trackables();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0]->name, "red_start");
    EXPECT_FLOAT_EQ(t[0]->width, 0.21f);
    EXPECT_EQ(t[0]->pixelWidth, 300);
    EXPECT_EQ(t[0]->pixelHeight, 200);
    EXPECT_TRUE(std::filesystem::path(t[0]->image).is_absolute());
    EXPECT_EQ(t[1]->name, "blue_game");
    // A PNG's size is taken from its header, while for this JPEG the size stays 0, so users of the
    // pixel size must expect 0.
    EXPECT_EQ(t[1]->pixelWidth, 0);
    EXPECT_NE(t[0]->id, t[1]->id);
    EXPECT_EQ(d.find("blue_game"), t[1]);
    // A dataset is loaded once.
    EXPECT_FALSE(d.load(path, StorageType::Absolute));
    // The refused second load also empties the dataset. The pointers in `t` are not used after it.
    EXPECT_EQ(d.trackables().size(), 0u);
}

TEST_F(DataSets, MalformedManifestsFailWithTheirReason) {
    files.writePng("d/a.png");
    files.write("d/not-an-image.png", "GIF89a...");
    files.write("outside.png", "\xFF\xD8\xFF");
    struct Case {
        const char* manifest;
        const char* reason;
    };
    // Each manifest is meant to fail for one reason, and the second text is the part of the
    // message that proves it was that one. The two huge widths differ: 1e999 does not even fit a
    // double, while 1e300 does but is far above the largest float, about 3.4e38.
    const Case cases[] = {
        {"{not json", "not valid JSON"},
        {"[]", "expected an object"},
        {R"({"targets": [], "extra": 1})", "unknown member 'extra'"},
        {R"({"name": "other", "targets": []})", "/name: must be the manifest's own name"},
        {R"({"targets": {}})", "/targets: expected an array"},
        {R"({"targets": []})", "holds no image target"},
        {R"({"targets": [{"name": "", "image": "d/a.png", "width": 1}]})", "/targets/0/name"},
        {R"({"targets": [{"name": "x", "image": "d/a.png", "width": 1},
                         {"name": "x", "image": "d/a.png", "width": 1}]})",
         "/targets/1/name: 'x' names two"},
        {R"({"targets": [{"name": "x", "image": "d/a.png", "widht": 1}]})",
         "unknown member 'widht'"},
        {R"({"targets": [{"name": "x", "image": "d/a.png", "width": 0}]})", "/targets/0/width"},
        {R"({"targets": [{"name": "x", "image": "d/a.png", "width": "big"}]})", "/targets/0/width"},
        {R"({"targets": [{"name": "x", "image": "d/a.png", "width": 1e999}]})",
         "/targets/0/width: the number 1e999 is beyond the range of a double"},
        {R"({"targets": [{"name": "x", "image": "d/a.png", "width": 1e300}]})", "/targets/0/width"},
        {R"({"targets": [{"name": "x", "width": 1}]})", "/targets/0/image"},
        {R"({"targets": [{"name": "x", "image": "d/missing.png", "width": 1}]})",
         "'d/missing.png' not found"},
        {R"({"targets": [{"name": "x", "image": "d/not-an-image.png", "width": 1}]})",
         "not a PNG or JPEG"},
        {R"({"targets": [{"name": "x", "image": "../outside.png", "width": 1}]})",
         "leaves the dataset folder"},
        {R"({"targets": [{"name": "x", "image": "/etc/passwd", "width": 1}]})",
         "leaves the dataset folder"},
    };
    for (const Case& c : cases) {
        // The same file is overwritten for every case, so the cases do not build on each other.
        files.write("set.json", c.manifest);
        DataSet& d = fresh();
        EXPECT_FALSE(d.load(files.path("set"), StorageType::Absolute)) << c.manifest;
        EXPECT_NE(d.error().find(c.reason), std::string::npos)
            << c.manifest << "\n  gave: " << d.error();
        EXPECT_NE(d.error().find("set.json"), std::string::npos) << d.error();
        // A failed load leaves nothing behind: no targets, and not marked as loaded.
        EXPECT_TRUE(d.trackables().empty());
        EXPECT_FALSE(d.isLoaded());
    }
}

TEST_F(DataSets, AManifestThatIsNoRegularFileIsRefusedWithoutReadingIt) {
    // Opening a pipe for reading waits until someone writes to it. If the loader opened this one,
    // the test would hang instead of failing, so the kind of file has to be looked at first.
    ASSERT_EQ(::mkfifo(files.path("pipe.json").c_str(), 0600), 0);
    std::filesystem::create_directory(files.path("folder.json"));
    for (const char* name : {"pipe", "folder"}) {
        DataSet& d = fresh();
        EXPECT_FALSE(d.load(files.path(name), StorageType::Absolute));
        EXPECT_NE(d.error().find(std::string(name) + ".json: is a"), std::string::npos)
            << d.error();
        EXPECT_NE(d.error().find("not a regular file"), std::string::npos) << d.error();
    }
}

TEST_F(DataSets, PathsAreCheckedForTheirStorage) {
    files.writeDataSet("ok", {"a"});
    DataSet& missing = fresh();
    EXPECT_FALSE(missing.load(files.path("nothing-here"), StorageType::Absolute));
    // The message shows the path with ".json" added, which is the file that was looked for.
    EXPECT_NE(
        missing.error().find("no dataset manifest at '" + files.path("nothing-here") + ".json'"),
        std::string::npos);
    DataSet& relative = fresh();
    // The path is refused for being relative, whatever it might lead to.
    EXPECT_FALSE(relative.load("ImageTargets/ok", StorageType::Absolute));
    EXPECT_NE(relative.error().find("not an absolute path"), std::string::npos);

    // Streaming-assets paths are resolved against this folder, so it has to be set before the load
    // below.
    device().setStreamingAssetsPath(files.root.string());
    DataSet& streaming = fresh();
    EXPECT_TRUE(streaming.load("ImageTargets/ok", StorageType::StreamingAssets))
        << streaming.error();
    DataSet& escaping = fresh();
    EXPECT_FALSE(escaping.load("../elsewhere/ok", StorageType::StreamingAssets));
    EXPECT_NE(escaping.error().find("leaves the streaming-assets folder"), std::string::npos);
    // The manifest itself may be named.
    DataSet& byFile = fresh();
    EXPECT_TRUE(byFile.load(files.path("ok") + ".json", StorageType::Absolute)) << byFile.error();
}

} // namespace
