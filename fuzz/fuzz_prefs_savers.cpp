// Two savers of one preference file. The input is a plan of operations, each on one of
// two stores open on the same file: set a text or a number, delete a key, delete all,
// save, or open the store again (dropping what it did not save); its first byte may also
// let two child processes save keys of their own at the same time. A model of the file
// and of each store says what each must hold: after every operation each store reads as
// its model, and after every save a fresh reader finds exactly the file's model, with no
// error, no damaged file and no temporary left.

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "fuzz/FuzzFolder.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>

namespace fs = std::filesystem;
using engine::Log;
using engine::LogCapture;
using engine::PreferenceStore;

namespace {

using Value = std::variant<int, std::string>;
using Values = std::map<std::string, Value>;

constexpr int kKeys = 5;

std::string keyName(int k) {
    return "k" + std::to_string(k);
}

// What one store holds and what it changed since its load or last save, as the store
// itself keeps it.
struct Model {
    Values view;
    std::map<std::string, std::optional<Value>> changes;
    bool cleared = false;
    bool dirty = false;

    void set(const std::string& key, const Value& value) {
        changes[key] = value;
        auto it = view.find(key);
        if (it != view.end() && it->second == value)
            return;
        view[key] = value;
        dirty = true;
    }
    void remove(const std::string& key) {
        if (!view.erase(key))
            return;
        changes[key] = std::nullopt;
        dirty = true;
    }
    void clear() {
        if (view.empty())
            return;
        view.clear();
        changes.clear();
        cleared = true;
        dirty = true;
    }
    void save(Values& file) {
        if (!dirty)
            return;
        Values merged = cleared ? Values{} : file;
        for (auto& [key, value] : changes) {
            if (value)
                merged[key] = *value;
            else
                merged.erase(key);
        }
        file = merged;
        view = merged;
        changes.clear();
        cleared = false;
        dirty = false;
    }
};

bool holds(const PreferenceStore& store, const Values& want) {
    if (store.size() != want.size())
        return false;
    for (auto& [key, value] : want) {
        if (const int* n = std::get_if<int>(&value)) {
            if (!store.hasKey(key) || store.getInt(key, *n + 1) != *n)
                return false;
        } else if (store.getString(key, "\x01") != std::get<std::string>(value)) {
            return false;
        }
    }
    return true;
}

// Both children save keys of their own three times, at once; each exits 0 when every
// save succeeded.
void saveAtOnce(const fs::path& file, Values& fileModel) {
    pid_t children[2];
    for (int who = 0; who < 2; ++who) {
        children[who] = ::fork();
        if (children[who] < 0)
            __builtin_trap();
        if (children[who] == 0) {
            Log log;
            PreferenceStore store(file, log);
            for (int j = 0; j < 3; ++j) {
                store.setInt("c" + std::to_string(who) + "." + std::to_string(j), j);
                if (!store.save())
                    ::_exit(1);
            }
            ::_exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        pid_t waited;
        do // libFuzzer's timer interrupts the wait
            waited = ::waitpid(child, &status, 0);
        while (waited < 0 && errno == EINTR);
        if (waited != child || !WIFEXITED(status) || WEXITSTATUS(status))
            __builtin_trap();
    }
    for (int who = 0; who < 2; ++who)
        for (int j = 0; j < 3; ++j)
            fileModel["c" + std::to_string(who) + "." + std::to_string(j)] = j;
}

void checkFolder(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.find(".part-") != std::string::npos || name.find(".damaged") != std::string::npos)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path folder = fuzz::folder() / "savers";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    const fs::path file = folder / "prefs.json";

    Log log;
    LogCapture captured(log);
    Values fileModel;
    std::unique_ptr<PreferenceStore> stores[2];
    Model models[2];
    for (auto& s : stores)
        s = std::make_unique<PreferenceStore>(file, log);
    std::size_t at = 0;
    if (size > 0 && (data[at++] & 0x80))
        saveAtOnce(file, fileModel);

    for (; at + 1 < size; at += 2) {
        const int who = data[at] & 1, op = (data[at] >> 1) % 6;
        const std::string key = keyName(data[at + 1] % kKeys);
        const int number = data[at + 1] >> 3;
        PreferenceStore& store = *stores[who];
        Model& model = models[who];
        switch (op) {
        case 0:
            store.setInt(key, number);
            model.set(key, number);
            break;
        case 1:
            store.setString(key, std::string(std::size_t(number % 4), 'x'));
            model.set(key, std::string(std::size_t(number % 4), 'x'));
            break;
        case 2:
            store.deleteKey(key);
            model.remove(key);
            break;
        case 3:
            store.deleteAll();
            model.clear();
            break;
        case 4: {
            if (!store.save())
                __builtin_trap();
            model.save(fileModel);
            Log readerLog;
            LogCapture read(readerLog);
            PreferenceStore reader(file, readerLog);
            if (!read.lines.empty() || !holds(reader, fileModel))
                __builtin_trap();
            checkFolder(folder);
            break;
        }
        default:
            stores[who].reset();
            stores[who] = std::make_unique<PreferenceStore>(file, log);
            model = Model{fileModel, {}, false, false};
            break;
        }
        if (!holds(*stores[who], models[who].view))
            __builtin_trap();
    }
    if (!captured.lines.empty())
        __builtin_trap();
    return 0;
}
