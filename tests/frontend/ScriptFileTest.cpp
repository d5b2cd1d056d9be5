#include "frontend/Script.h"
#include "tests/engine/content/PackFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace engine::content;

namespace {

// A FIFO given as the script would block a reader that opens it plainly; a folder
// would read as nothing.
TEST(ScriptFile, AScriptThatIsNoRegularFileIsRefusedWithoutWaiting) {
    test::PackFolder folder;
    const auto pipe = std::filesystem::path(folder.path()) / "pipe.json";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (auto [path, kind] :
         {std::pair{pipe.string(), "a FIFO"}, std::pair{folder.path(), "a folder"}}) {
        std::vector<LoadError> errors;
        EXPECT_FALSE(Script::load(path, errors));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].text(), path + ": the script is " + kind + ", not a regular file");
    }
}

} // namespace
