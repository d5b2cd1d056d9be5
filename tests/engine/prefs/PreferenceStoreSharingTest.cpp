// One preference file shared: two processes saving it at once, a save waiting for
// another's lock, and a file that is a link.

#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "tests/engine/prefs/TempFolder.h"

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kSaves = 150;

// Saves `kSaves` times, one new key each time, and after each save reads the file as a
// fresh store would. Exit status: 0, or which step failed.
[[noreturn]] void saveMany(const fs::path& file, int who) {
    try {
        Log log;
        LogCapture captured(log);
        PreferenceStore store(file, log);
        for (int i = 0; i < kSaves; ++i) {
            store.setInt(cat("p", who, ".", i), i);
            store.setInt(cat("last", who), i);
            if (!store.save())
                ::_exit(3);
            Log readerLog;
            LogCapture read(readerLog);
            PreferenceStore reader(file, readerLog);
            if (!read.lines.empty() || reader.getInt(cat("last", who), -1) < i)
                ::_exit(4);
        }
        ::_exit(captured.lines.empty() ? 0 : 5);
    } catch (...) {
        ::_exit(2);
    }
}

TEST(PreferenceStoreSharing, TwoProcessesSavingOneFileLoseNothing) {
    test::TempFolder folder;
    const fs::path file = folder / "prefs.json";
    pid_t children[2];
    for (int who = 0; who < 2; ++who) {
        children[who] = ::fork();
        ASSERT_GE(children[who], 0);
        if (children[who] == 0)
            saveMany(file, who);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "a saver failed with status " << status
            << " (3: a save failed, 4: a reader saw a bad file, 5: an error line)";
    }
    Log log;
    LogCapture captured(log);
    PreferenceStore store(file, log);
    EXPECT_TRUE(captured.lines.empty());
    EXPECT_EQ(store.size(), size_t(2 * kSaves + 2)) << "every key of both savers is kept";
    for (int who = 0; who < 2; ++who) {
        EXPECT_EQ(store.getInt(cat("last", who), -1), kSaves - 1);
        EXPECT_EQ(store.getInt(cat("p", who, ".0"), -1), 0);
    }
    EXPECT_EQ(test::removeTemporaries(folder.path()), 0);
    for (const auto& entry : fs::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".damaged"), std::string::npos);
}

// A save while another holds the lock waits for it; a deletion is laid over what the
// other saved as a change, not as the whole content.
TEST(PreferenceStoreSharing, ASaveWaitsForTheLockAndMergesItsChanges) {
    test::TempFolder folder;
    const fs::path file = folder / "prefs.json";
    Log log;
    LogCapture captured(log);
    PreferenceStore mine(file, log), theirs(file, log);
    mine.setInt("gone", 1);
    ASSERT_TRUE(mine.save());
    theirs.setString("theirs", "kept");
    ASSERT_TRUE(theirs.save());
    mine.deleteKey("gone");
    mine.setInt("mine", 2);

    int held = ::open((folder / "prefs.json.lock").c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::thread release([held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::close(held);
    });
    auto start = std::chrono::steady_clock::now();
    bool saved = mine.save();
    auto waited = std::chrono::steady_clock::now() - start;
    release.join();
    ASSERT_TRUE(saved);
    EXPECT_GE(waited, std::chrono::milliseconds(250));

    PreferenceStore reread(file, log);
    EXPECT_EQ(reread.getString("theirs"), "kept");
    EXPECT_EQ(reread.getInt("mine"), 2);
    EXPECT_FALSE(reread.hasKey("gone"));
    EXPECT_EQ(mine.getString("theirs"), "kept") << "the saver sees what it merged";
    EXPECT_TRUE(captured.lines.empty());
}

// A save killed half-way leaves its temporary; the next save removes it, and only the
// temporaries of processes that are gone.
TEST(PreferenceStoreSharing, TheTemporaryOfAKilledSaveIsRemovedByTheNextSave) {
    test::TempFolder folder;
    const fs::path file = folder / "prefs.json";
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        test::writeAll(folder / cat("prefs.json.part-", ::getpid(), "-0-1"), "half");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const fs::path live = folder / cat("prefs.json.part-", ::getppid(), "-0-1");
    test::writeAll(live, "a live writer's");
    Log log;
    PreferenceStore store(file, log);
    store.setInt("n", 1);
    ASSERT_TRUE(store.save());
    EXPECT_FALSE(fs::exists(folder / cat("prefs.json.part-", child, "-0-1")));
    EXPECT_TRUE(fs::exists(live));
}

// A link named as the preference file is followed: the file it leads to is read and
// replaced, its generations and lock lie beside it, and the link stays a link. A link
// that leads nowhere is reported and not saved over.
TEST(PreferenceStoreSharing, ALinkIsFollowedToItsFile) {
    test::TempFolder folder;
    fs::create_directories(folder / "real");
    fs::create_directories(folder / "app");
    const fs::path target = folder / "real" / "prefs.json";
    const fs::path link = folder / "app" / "prefs.json";
    Log log;
    LogCapture captured(log);
    {
        PreferenceStore first(target, log);
        first.setInt("n", 1);
        ASSERT_TRUE(first.save());
    }
    fs::create_symlink(target, link);
    {
        PreferenceStore store(link, log);
        EXPECT_EQ(store.getInt("n"), 1);
        store.setInt("n", 2);
        ASSERT_TRUE(store.save());
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(PreferenceStore(target, log).getInt("n"), 2);
    EXPECT_EQ(PreferenceStore(folder / "real" / "prefs.json.prev", log).getInt("n"), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "app"), fs::directory_iterator()), 1)
        << "nothing but the link beside the link";
    EXPECT_TRUE(captured.lines.empty());

    fs::remove(target);
    PreferenceStore dangling(link, log);
    dangling.setInt("n", 3);
    EXPECT_FALSE(dangling.save());
    EXPECT_TRUE(captured.containsError(
        cat("Preference file ", link.string(), " is a symbolic link that leads to no file")));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_FALSE(fs::exists(target));
}

} // namespace
} // namespace engine
