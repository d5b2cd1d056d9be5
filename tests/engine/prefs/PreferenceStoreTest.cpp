/*
 * Exercises PreferenceStore through real files in a temporary folder: the values and their kinds,
 * the two generations kept on disk, and what happens when a file is damaged, missing, unreadable
 * or impossible to save. The fixture hands out stores on one path, so a test can write with one
 * store, then open another to see what really reached the disk. These stores share one log, and
 * their messages add up in one capture that tests count and search. Damaged files are written by
 * hand, many of them around a matching checksum, so that loading gets as far as the fault under
 * test.
 */
#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "tests/engine/prefs/TempFolder.h"

#include <climits>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The framework builds a new fixture for each test, so no file and no captured message passes from
// one test to the next.
class PreferenceStoreTest : public ::testing::Test {
protected:
    // A new store loads what is on disk at this moment and knows nothing of unsaved changes in
    // another store that is still open.
    std::unique_ptr<PreferenceStore> open() { return std::make_unique<PreferenceStore>(file, log); }

    // Saves two generations, so that the main file holds `b` and the previous one `a`.
    void saveGenerations(const std::string& a, const std::string& b) {
        // One store does both saves: the second moves "a" to the previous generation. A failing
        // ASSERT here leaves just this helper, and the calling test runs on.
        auto store = open();
        store->setString("text", a);
        ASSERT_TRUE(store->save());
        store->setString("text", b);
        ASSERT_TRUE(store->save());
    }

    // A well-formed file around the given values, which must be compact and sorted.
    static std::string fileWith(const std::string& values, int version = 1) {
        // Eight hexadecimal digits and the terminating zero. The width in %08x keeps leading
        // zeros, as a shorter checksum is refused on loading.
        char sum[9];
        std::snprintf(sum, sizeof sum, "%08x", PreferenceStore::checksumOf(values));
        // The checksum covers the values text alone, so a file with another version number still
        // carries a matching one.
        return "{\"version\":" + std::to_string(version) + ",\"checksum\":\"" + sum +
               "\",\"values\":" + values + "}";
    }

    // The order of these members matters: file is built from folder and captured from log, and
    // destruction runs in reverse, so the capture goes before the log it refers to.
    test::TempFolder folder;
    fs::path file = folder / "prefs.json";
    Log log;
    LogCapture captured{log};
};

// Nine set calls give eight keys, because "replaced" is set twice and its second kind wins. The
// first store is gone before the second opens, so what is read back comes from the file.
TEST_F(PreferenceStoreTest, ValuesSurviveSaveAndReopenWithTheirKinds) {
    {
        auto store = open();
        store->setInt("Facile_missionNumber", 3);
        store->setInt("min", INT_MIN);
        store->setInt("max", INT_MAX);
        store->setString("Facile_saveTimeStamp", "23/12/2026 14:05:09");
        store->setString("json", R"({"data":[{"mission":{"instanceID":-12},"missionId":2}]})");
        store->setString("accents", "paramètres sauvegardés ! \n\t\"quoted\"");
        store->setString("empty", "");
        store->setInt("replaced", 1);
        store->setString("replaced", "now a text");
        EXPECT_TRUE(store->hasUnsavedChanges());
        ASSERT_TRUE(store->save());
        EXPECT_FALSE(store->hasUnsavedChanges());
    }
    auto store = open();
    EXPECT_EQ(store->size(), 8u);
    EXPECT_EQ(store->getInt("Facile_missionNumber"), 3);
    EXPECT_EQ(store->getInt("min"), INT_MIN);
    EXPECT_EQ(store->getInt("max"), INT_MAX);
    EXPECT_EQ(store->getString("Facile_saveTimeStamp"), "23/12/2026 14:05:09");
    EXPECT_EQ(store->getString("json"),
              R"({"data":[{"mission":{"instanceID":-12},"missionId":2}]})");
    EXPECT_EQ(store->getString("accents"), "paramètres sauvegardés ! \n\t\"quoted\"");
    EXPECT_TRUE(store->hasKey("empty"));
    // The non-empty default tells a stored empty text from a missing key, which would give
    // "default".
    EXPECT_EQ(store->getString("empty", "default"), "");
    // A key read as the other kind, or a missing key, gives the default.
    EXPECT_EQ(store->getInt("replaced", -7), -7);
    EXPECT_EQ(store->getString("replaced"), "now a text");
    EXPECT_EQ(store->getString("Facile_missionNumber", "none"), "none");
    EXPECT_EQ(store->getInt("absent", 42), 42);
    EXPECT_FALSE(store->hasKey("absent"));
    // The streamed message is evaluated just when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(captured.lines.empty()) << captured.texts().front();
}

// The first block drops a store with three unsaved keys: no file may appear, which shows that
// destruction does not save. Opening a path with neither generation is normal and logs nothing.
TEST_F(PreferenceStoreTest, OnlySaveWritesAndDeletionsAreSavedToo) {
    {
        auto store = open();
        EXPECT_EQ(store->size(), 0u);
        store->setInt("a", 1);
        store->setInt("b", 2);
        store->setInt("c", 3);
    }
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(open()->size(), 0u);
    {
        auto store = open();
        store->setInt("a", 1);
        store->setInt("b", 2);
        store->setInt("c", 3);
        ASSERT_TRUE(store->save());
        store->deleteKey("b");
        // Deleting a key that does not exist is accepted and does not disturb the save that
        // follows.
        store->deleteKey("never there");
        ASSERT_TRUE(store->save());
        // Reads the disk while the first store is still open: three keys less the deleted one
        // leave two.
        EXPECT_EQ(open()->size(), 2u);
        EXPECT_FALSE(open()->hasKey("b"));
        store->deleteAll();
        EXPECT_FALSE(store->hasKey("a"));
        ASSERT_TRUE(store->save());
    }
    EXPECT_EQ(open()->size(), 0u);
    EXPECT_TRUE(captured.lines.empty());
}

TEST_F(PreferenceStoreTest, SaveKeepsThePreviousGenerationAndSkipsUnchangedContent) {
    saveGenerations("first", "second");
    fs::path previous = folder / "prefs.json.prev";
    // The previous generation has the same format as the main file, so a store can open it
    // directly.
    EXPECT_EQ(PreferenceStore(previous, log).getString("text"), "first");
    EXPECT_EQ(open()->getString("text"), "second");

    // Writing the value already held, then saving, changes neither generation.
    auto store = open();
    store->setString("text", "second");
    EXPECT_FALSE(store->hasUnsavedChanges());
    // Had this save written anything, "second" would have moved into the previous generation and
    // the next check would no longer find "first".
    ASSERT_TRUE(store->save());
    EXPECT_EQ(PreferenceStore(previous, log).getString("text"), "first");
    EXPECT_EQ(test::removeTemporaries(folder.path()), 0);
    EXPECT_TRUE(captured.lines.empty());
}

// The content is a std::string because the binary case holds a zero byte, which would end a plain
// C string.
struct DamagedCase {
    const char* name;
    std::string content;
    const char* fault; // part of the error line
};

TEST_F(PreferenceStoreTest, DamagedFileIsReportedOnceKeptAsideAndThePreviousGenerationUsed) {
    // Also gives the offset for the edited value: "ok" first occurs in the value, so swapping it
    // for "ko" leaves valid JSON under a checksum that no longer matches.
    const std::string good = fileWith(R"({"text":"ok"})");
    // Cases about the kind of a value go through fileWith, since a wrong checksum would be
    // reported instead. Paths in the messages are JSON pointers, where "~" is written "~0" and "/"
    // is written "~1", so the key "o~/" appears as "/values/o~0~1". 4294967296 is 2 to the power
    // 32, too large for a 32-bit integer, and 18446744073709551615 does not even fit a signed
    // 64-bit one.
    const std::vector<DamagedCase> cases = {
        {"empty", "", "the file is empty"},
        {"truncated", good.substr(0, good.size() / 2), "not valid JSON"},
        {"not JSON", "text=ok\n", "not valid JSON"},
        {"binary", std::string("\x00\xff\x13", 3), "not valid JSON"},
        {"array", "[1,2]", "is a JSON array, not an object"},
        {"no version", R"({"checksum":"00000000","values":{}})", "no format version"},
        {"version as text", R"({"version":"1","checksum":"00000000","values":{}})",
         "no format version"},
        {"unknown version", fileWith(R"({"text":"ok"})", 2), "unknown format version 2"},
        {"no checksum", R"({"version":1,"values":{"text":"ok"}})", "no checksum"},
        {"short checksum", R"({"version":1,"checksum":"abc","values":{"text":"ok"}})",
         "no checksum"},
        {"checksum not hex", R"({"version":1,"checksum":"zzzzzzzz","values":{}})", "no checksum"},
        {"no values", R"({"version":1,"checksum":"00000000"})", "no values"},
        {"values as array", fileWith("[]"), "no values"},
        {"edited value", fileWith(R"({"text":"ok"})").replace(good.find("ok"), 2, "ko"),
         "checksum mismatch"},
        {"boolean value", fileWith(R"({"a":1,"b":true})"), "/values/b is of type boolean"},
        {"float value", fileWith(R"({"f":1.5})"), "/values/f is of type number"},
        {"integer out of the 32-bit range", fileWith(R"({"big":4294967296})"),
         "integer out of the 32-bit range"},
        {"null value", fileWith(R"({"n":null})"), "/values/n is of type null"},
        {"object value", fileWith(R"({"o~/":{"x":1}})"), "/values/o~0~1 is of type object"},
        {"unsigned 64-bit value", fileWith(R"({"u":18446744073709551615})"),
         "/values/u is an integer out of the 32-bit range"},
        {"number beyond a double", fileWith(R"({"x":1e999})"),
         "/values/x: the number 1e999 is beyond the range of a double"},
        {"deep nesting",
         fileWith("{\"d\":" + std::string(100000, '[') + std::string(100000, ']') + "}"),
         "nest deeper than 16 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Files set aside in the last round must go, or the next damaged file would get a numbered
        // name instead of plain ".damaged".
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        saveGenerations("previous", "current");
        test::writeAll(file, c.content);
        // From here on, just the messages of the store opened next are counted.
        captured.clear();

        auto store = open();
        ASSERT_EQ(captured.lines.size(), 1u);
        // This reference points into the capture, so it must not be used after the clear further
        // down.
        const std::string& line = captured.lines[0].text;
        EXPECT_EQ(captured.lines[0].level, LogLevel::Error);
        EXPECT_NE(line.find(file.string() + " is damaged"), std::string::npos) << line;
        EXPECT_NE(line.find(c.fault), std::string::npos) << line;
        EXPECT_NE(line.find("kept as " + file.string() + ".damaged"), std::string::npos) << line;
        EXPECT_NE(line.find("using the previous generation"), std::string::npos) << line;
        EXPECT_EQ(store->getString("text"), "previous");
        EXPECT_EQ(test::readAll(folder / "prefs.json.damaged"), c.content);
        // The damaged file was moved, not copied, so the main name is free until the next save.
        EXPECT_FALSE(fs::exists(file));

        // The next save writes a sound file again, even without a change.
        ASSERT_TRUE(store->save());
        captured.clear();
        EXPECT_EQ(open()->getString("text"), "previous");
        EXPECT_TRUE(captured.lines.empty());
    }
}

// What the store cannot read at all is the user's to mend: it is reported, never moved
// aside or saved over.
TEST_F(PreferenceStoreTest, WhatCannotBeReadIsReportedAndLeftAsItIs) {
    // Each case makes its obstacle through a function, because the folder is emptied at the start
    // of every round. The type is what must still stand at the path afterwards.
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* cause;
        fs::file_type type;
    };
    const std::vector<Case> cases = {
        {"a folder",
         [&] {
             fs::create_directory(file);
             test::writeAll(file / "mine.txt", "the user's");
         },
         "is a folder, not a regular file", fs::file_type::directory},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         "is a FIFO, not a regular file", fs::file_type::fifo},
        {"a file without read permission",
         [&] {
             test::writeAll(file, fileWith(R"({"text":"ok"})"));
             fs::permissions(file, fs::perms::none);
         },
         "cannot be opened: Permission denied", fs::file_type::regular},
    };
    // The store's view of it: one error line, an empty store, no save.
    auto opensAsUnreadable = [&](const char* cause) {
        captured.clear();
        auto store = open();
        store->setInt("n", 1);
        // The order of these terms matters: the single error of opening is counted before save()
        // runs and logs its own. A size of 1 means that the store opened empty and holds just "n".
        return store->size() == 1 && captured.errorCount() == 1 &&
               captured.containsError(
                   cat("Preference file ", file.string(), " ", cause, "; it is left as it is")) &&
               !store->save() &&
               captured.containsError("Preferences not saved to " + file.string());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        c.make();
        if (c.type == fs::file_type::regular && ::geteuid() == 0) {
            // Root reads a file whatever its permissions: the store runs as nobody.
            fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::others_exec);
            // Giving up root cannot be undone, so a child does it and reports through its exit
            // status. The group is changed first, since that needs the rights the user change
            // gives away. Ending with _exit skips the destructors of the child's copies of the
            // fixture's objects.
            pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0)
                ::_exit(::setgid(65534) == 0 && ::setuid(65534) == 0 && opensAsUnreadable(c.cause)
                            ? 0
                            : 1);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        } else {
            EXPECT_TRUE(opensAsUnreadable(c.cause)) << ::testing::PrintToString(captured.texts());
        }
        // Looks at the path itself and needs no right to read the file, so it also works for the
        // case without permissions.
        EXPECT_EQ(fs::symlink_status(file).type(), c.type);
        EXPECT_FALSE(fs::exists(folder / "prefs.json.damaged"));
        EXPECT_EQ(test::removeTemporaries(folder.path()), 0);
        if (c.type == fs::file_type::directory) {
            EXPECT_EQ(test::readAll(file / "mine.txt"), "the user's");
        }
        // Puts back the modes changed during the round, for the folder and for a file left without
        // permissions.
        fs::permissions(folder.path(), fs::perms::owner_all);
        if (fs::is_regular_file(file))
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    }
}

// With ".damaged" already taken, the two bad files must go to ".damaged.1" and ".damaged.2". No
// generation was ever saved here, so each store starts empty.
TEST_F(PreferenceStoreTest, DamagedFilesNeverOverwriteEarlierDamagedOnes) {
    test::writeAll(folder / "prefs.json.damaged", "oldest");
    for (const char* content : {"first", "second"}) {
        test::writeAll(file, content);
        auto store = open();
        EXPECT_EQ(store->size(), 0u);
    }
    EXPECT_EQ(test::readAll(folder / "prefs.json.damaged"), "oldest");
    EXPECT_EQ(test::readAll(folder / "prefs.json.damaged.1"), "first");
    EXPECT_EQ(test::readAll(folder / "prefs.json.damaged.2"), "second");
    ASSERT_EQ(captured.errorCount(), 2u);
    EXPECT_NE(captured.lines[1].text.find("kept as " + file.string() + ".damaged.2"),
              std::string::npos);
    EXPECT_NE(captured.lines[1].text.find("no previous generation, the store starts empty"),
              std::string::npos);
}

// Both faults are told in one error line, and each file is set aside under its own name, so
// neither is left where a later opening would load it.
TEST_F(PreferenceStoreTest, BothGenerationsDamagedAreBothKeptAsideAndTheStoreStartsEmpty) {
    saveGenerations("previous", "current");
    test::writeAll(file, "{");
    test::writeAll(folder / "prefs.json.prev", "");
    auto store = open();
    EXPECT_EQ(store->size(), 0u);
    ASSERT_EQ(captured.lines.size(), 1u);
    const std::string& line = captured.lines[0].text;
    EXPECT_NE(line.find("not valid JSON"), std::string::npos) << line;
    EXPECT_NE(line.find("prefs.json.prev is damaged too: the file is empty"), std::string::npos)
        << line;
    EXPECT_NE(line.find("starts empty"), std::string::npos) << line;
    EXPECT_EQ(test::readAll(folder / "prefs.json.damaged"), "{");
    EXPECT_TRUE(fs::exists(folder / "prefs.json.prev.damaged"));
    EXPECT_FALSE(fs::exists(folder / "prefs.json.prev"));
}

// A missing main file is a warning, not an error, as long as the previous generation loads. The
// save then restores the main file although no value was changed.
TEST_F(PreferenceStoreTest, MissingMainFileFallsBackToThePreviousGenerationWithAWarning) {
    saveGenerations("previous", "current");
    fs::remove(file);
    auto store = open();
    EXPECT_EQ(store->getString("text"), "previous");
    ASSERT_EQ(captured.lines.size(), 1u);
    EXPECT_EQ(captured.lines[0].level, LogLevel::Warning);
    EXPECT_NE(captured.lines[0].text.find(file.string() + " is missing"), std::string::npos);
    ASSERT_TRUE(store->save());
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(PreferenceStoreTest, FailedSaveReportsTheCauseAndKeepsTheValues) {
    // A regular file stands where the parent folder would be, so the folder cannot be created,
    // even by root.
    test::writeAll(folder / "blocker", "a file where the folder should be");
    PreferenceStore store(folder / "blocker" / "prefs.json", log);
    store.setInt("kept", 5);
    EXPECT_FALSE(store.save());
    ASSERT_EQ(captured.errorCount(), 1u);
    EXPECT_TRUE(captured.containsError("Preferences not saved to " +
                                       (folder / "blocker" / "prefs.json").string()));
    // The change still counts as unsaved after the failure, so the caller can try again without
    // setting the value anew.
    EXPECT_TRUE(store.hasUnsavedChanges());
    EXPECT_EQ(store.getInt("kept"), 5);
    EXPECT_EQ(test::readAll(folder / "blocker"), "a file where the folder should be");
}

TEST_F(PreferenceStoreTest, SaveCreatesAMissingFolder) {
    // Two folder levels are missing, "app" and "data", and the save has to create both.
    PreferenceStore store(folder / "app" / "data" / "prefs.json", log);
    store.setInt("a", 1);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(PreferenceStore(folder / "app" / "data" / "prefs.json", log).getInt("a"), 1);
}

TEST_F(PreferenceStoreTest, InvalidUtf8IsReplacedSoThatTheFileStaysReadable) {
    {
        auto store = open();
        // The byte e9 opens a three-byte sequence in UTF-8, but a space follows, so it is invalid.
        // It becomes ef bf bd, the replacement character, and the text after it is kept.
        store->setString("name", "caf\xe9 ok");
        EXPECT_TRUE(captured.containsError("the text for key \"name\" is not valid UTF-8"));
        // The replacement happens when the value is set, so memory and file hold the same text.
        EXPECT_EQ(store->getString("name"), "caf\xef\xbf\xbd ok");
        ASSERT_TRUE(store->save());
    }
    EXPECT_EQ(open()->getString("name"), "caf\xef\xbf\xbd ok");
    // Still the one error from setting the value: saving and reopening the repaired text add none.
    EXPECT_EQ(captured.errorCount(), 1u);
}

} // namespace
} // namespace engine
