// Kills a process that saves the store in a loop at random instants, and checks after
// each kill that both generations on disk are exactly one of the complete contents.

#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "tests/engine/prefs/TempFolder.h"

#include "engine/core/Random.h"
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kills = 300;
constexpr int keyCount = 400;

// Content `which` (0 or 1): many keys with long texts, so that one save takes many
// writes and a kill can land in the middle of one.
void fill(PreferenceStore& store, int which) {
    for (int k = 0; k < keyCount; ++k) {
        std::string key = "key" + std::to_string(k);
        store.setString(key, std::string(200 + k % 50, which == 0 ? 'a' : 'b') + key);
    }
    store.setInt("generation", which);
}

// Which complete content `file` holds, or -1 with the reason in `why`.
int contentOf(const fs::path& file, std::string& why) {
    Log log;
    LogCapture captured(log);
    PreferenceStore store(file, log);
    if (!captured.lines.empty()) {
        why = captured.lines.front().text;
        return -1;
    }
    int which = store.getInt("generation", -1);
    if (which != 0 && which != 1) {
        why = "no generation key";
        return -1;
    }
    Log scratchLog;
    PreferenceStore expected(fs::path(file).replace_filename("unused"), scratchLog);
    fill(expected, which);
    if (store.size() != expected.size()) {
        why = "wrong number of keys";
        return -1;
    }
    for (int k = 0; k < keyCount; ++k) {
        std::string key = "key" + std::to_string(k);
        if (store.getString(key) != expected.getString(key)) {
            why = "mixed content at " + key;
            return -1;
        }
    }
    return which;
}

[[noreturn]] void saveForever(const fs::path& file) {
    try {
        Log log;
        PreferenceStore store(file, log);
        for (int i = 1;; ++i) {
            fill(store, i % 2);
            if (!store.save())
                ::_exit(3);
        }
    } catch (...) {
        ::_exit(2);
    }
}

TEST(PreferenceStoreCrashTest, AKillAtAnyInstantLeavesOneCompleteContent) {
    test::TempFolder folder;
    const fs::path file = folder / "prefs.json";
    const fs::path previous = folder / "prefs.json.prev";

    // The first generation, and the time one save and one load take here, which sets the
    // range of the random kill delays so that they cover whole save cycles.
    auto start = Clock::now();
    {
        Log log;
        PreferenceStore store(file, log);
        fill(store, 0);
        ASSERT_TRUE(store.save());
        PreferenceStore reread(file, log);
        ASSERT_EQ(reread.size(), static_cast<size_t>(keyCount + 1));
    }
    const auto cycle = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    engine::Random random(12345);
    const int longest = static_cast<int>(std::min<long>(3 * cycle.count() + 200, 2000000));

    int seen[2] = {0, 0};
    int midSave = 0;
    for (int kill = 0; kill < kills; ++kill) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0) << "fork failed";
        if (child == 0)
            saveForever(file);
        std::this_thread::sleep_for(std::chrono::microseconds(random.range(0, longest + 1)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saving process ended by itself with status " << status;

        if (test::removeTemporaries(folder.path()) > 0)
            ++midSave;
        std::string why;
        int which = contentOf(file, why);
        ASSERT_NE(which, -1) << "after kill " << kill << ": " << why;
        ++seen[which];
        if (fs::exists(previous)) {
            ASSERT_NE(contentOf(previous, why), -1)
                << "previous generation after kill " << kill << ": " << why;
        }
    }
    // The kills landed both between and inside saves, and saves did complete.
    EXPECT_GT(midSave, 0);
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    std::cout << "[ INFO     ] " << kills << " kills, " << midSave << " inside a save; content A "
              << seen[0] << " times, B " << seen[1] << " times; one save cycle " << cycle.count()
              << " us\n";
}

} // namespace
} // namespace engine
