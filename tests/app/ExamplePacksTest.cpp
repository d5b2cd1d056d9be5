// The example packs of the content guide: each one checks clean (no error, no warning)
// and plays each of its scripts without an error line.

#include "engine/content/CommandLine.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

TEST(ExamplePacks, EachChecksCleanAndPlaysItsScripts) {
    const std::filesystem::path examples = test::sourceDir() + "/content/examples";
    int packs = 0;
    for (auto& entry : std::filesystem::directory_iterator(examples)) {
        if (!entry.is_directory())
            continue;
        ++packs;
        const std::string pack = entry.path().string();
        std::ostringstream out, err;
        EXPECT_EQ(engine::content::runCommandLine({"check", pack}, out, err), 0) << err.str();
        EXPECT_EQ(err.str().find("warning"), std::string::npos) << err.str();
        for (auto& script : std::filesystem::directory_iterator(entry.path() / "scripts")) {
            std::ostringstream runOut, runErr;
            EXPECT_EQ(engine::content::runCommandLine(
                          {"run", pack, "--script", script.path().string()}, runOut, runErr),
                      0)
                << script.path() << "\n"
                << runErr.str() << runOut.str();
        }
    }
    EXPECT_GE(packs, 1);
}

} // namespace
