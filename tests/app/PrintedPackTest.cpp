// The content guide prints a whole pack, file by file ("A complete minimal pack" in
// docs/content.md). Written out from the guide as a reader would copy it, with its target
// pictures drawn the way the guide says, it checks clean and plays its script to the end.

#include "frontend/CommandLine.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

const std::string kSection = "## A complete minimal pack";

// The files the section prints: each "### `path`" heading and the JSON block after it.
std::map<std::string, std::string> printedFiles(const std::string& guide) {
    std::istringstream in(guide);
    std::map<std::string, std::string> files;
    std::string line, path, body;
    bool inSection = false, inBlock = false;
    while (std::getline(in, line)) {
        if (!inBlock && line.rfind("## ", 0) == 0) {
            inSection = line == kSection;
            continue;
        }
        if (!inSection)
            continue;
        if (inBlock) {
            if (line.rfind("```", 0) == 0) {
                inBlock = false;
                EXPECT_TRUE(files.emplace(path, body).second) << "printed twice: " << path;
                path.clear();
            } else {
                body += line + "\n";
            }
        } else if (line.rfind("### `", 0) == 0 && line.size() > 6 && line.back() == '`') {
            path = line.substr(5, line.size() - 6);
        } else if (line == "```json") {
            EXPECT_FALSE(path.empty()) << "a file's block with no heading before it";
            inBlock = true;
            body.clear();
        } else if (line.rfind("```", 0) == 0) {
            // A block of commands, not a file: skipped to its end.
            while (std::getline(in, line) && line.rfind("```", 0) != 0) {
            }
        }
    }
    EXPECT_FALSE(inBlock) << "a block is not closed";
    return files;
}

TEST(PrintedPack, WrittenOutFromTheGuideItChecksCleanAndPlaysItsScript) {
    std::ifstream guideFile(test::sourceDir() + "/docs/content.md");
    ASSERT_TRUE(guideFile) << "docs/content.md";
    std::stringstream guide;
    guide << guideFile.rdbuf();
    const auto files = printedFiles(guide.str());
    ASSERT_TRUE(files.count("project.json")) << "the section prints no project file";
    ASSERT_TRUE(files.count("scripts/playthrough.json"));

    engine::test::TempFolder folder;
    const std::filesystem::path pack = folder / "pack";
    for (const auto& [path, text] : files) {
        ASSERT_EQ(path.find(".."), std::string::npos) << path;
        std::filesystem::create_directories((pack / path).parent_path());
        std::ofstream(pack / path) << text;
    }

    std::ostringstream drawOut, drawErr;
    ASSERT_EQ(
        engine::content::runCommandLine({"targets", pack.string(), "--generate"}, drawOut, drawErr),
        0)
        << drawErr.str() << drawOut.str();

    std::ostringstream checkOut, checkErr;
    EXPECT_EQ(engine::content::runCommandLine({"check", pack.string()}, checkOut, checkErr), 0)
        << checkErr.str() << checkOut.str();
    const std::string checked = checkOut.str() + checkErr.str();
    EXPECT_EQ(checked.find("warning"), std::string::npos) << checked;

    std::ostringstream runOut, runErr;
    EXPECT_EQ(engine::content::runCommandLine(
                  {"run", pack.string(), "--script", (pack / "scripts/playthrough.json").string()},
                  runOut, runErr),
              0)
        << runErr.str() << runOut.str();
    // The script's last expectation: the play-through reached the final page.
    EXPECT_NE(runOut.str().find("'app/states/MAP' -> 'app/states/FINAL'"), std::string::npos)
        << runOut.str();
}

} // namespace
