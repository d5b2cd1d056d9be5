/*
 * Checks that loading a pack also checks the image target manifests it names, and that a broken
 * one is reported with its file and place.
 */
#include "engine/content/Pack.h"
#include "tests/engine/ar/DataSetFolder.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class DataSetFiles : public test::TestWorld {
protected:
    test::DataSetFolder files;
    // Paths are relative to the ImageTargets folder, so "../" writes to the pack's root.
    std::vector<content::LoadError> load() {
        files.write("../scene/a.json", R"({"objects": []})");
        files.write("../project.json",
                    R"({"name": "t", "scenes": [{"name": "A", "buildIndex": 0, "files": "scene"}],
                                          "streamingAssets": ".",
                                          "imageTargets": "ImageTargets/*.json"})");
        std::vector<content::LoadError> errors;
        // A world of its own for each call, so that the second load meets nothing left by the
        // first.
        World fresh;
        content::Pack::load(fresh, files.root.string(), errors);
        fresh.shutdown();
        return errors;
    }
};

TEST_F(DataSetFiles, ACheckedPackReportsABrokenManifest) {
    files.writeDataSet("good", {"a", "b"});
    auto first = load();
    EXPECT_TRUE(first.empty()) << first[0].text();
    files.write("bad.json", R"({"targets": [{"name": "x", "image": "missing.png", "width": 1}]})");
    auto errors = load();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text().find("bad.json"), std::string::npos) << errors[0].text();
    EXPECT_NE(errors[0].text().find("dataset: /targets/0/image: 'missing.png' not found"),
              std::string::npos)
        << errors[0].text();
}

} // namespace
