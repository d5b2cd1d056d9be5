#pragma once
// The world's preference store: one file per app, chosen by the front end (a setting of
// the runner and of the player; tests use a temporary folder). Opened on first use.
//
//   engine::PreferenceStore& prefs = engine::preferences(world);

#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/World.h"

#include <filesystem>
#include <memory>

namespace engine {

class PreferenceService : public WorldSystem {
public:
    explicit PreferenceService(World& world) : world_(world) {}

    // The store, opened at file() on first use.
    PreferenceStore& store();
    // Uses `file` from now on; a store already open is closed (unsaved values are
    // dropped, as when the app ends) and the new file is opened on next use.
    void setFile(std::filesystem::path file);
    // The chosen file, or defaultFile() when none was chosen.
    std::filesystem::path file() const;

    // "$XDG_DATA_HOME/roomquest/preferences.json", or under "~/.local/share" when that is
    // not set, or the current folder when there is no home either.
    static std::filesystem::path defaultFile();

private:
    World& world_;
    std::filesystem::path file_;
    std::unique_ptr<PreferenceStore> store_;
};

inline PreferenceStore& preferences(World& world) {
    return world.system<PreferenceService>().store();
}

} // namespace engine
