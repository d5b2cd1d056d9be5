/*
 * Opens the preference store lazily at the chosen or default path; setFile discards an open store,
 * so references obtained from store() before that call must not be used afterwards.
 */
#include "engine/prefs/PreferenceService.h"

#include <cstdlib>

namespace engine {

PreferenceStore& PreferenceService::store() {
    if (!store_) {
        store_ = std::make_unique<PreferenceStore>(file(), world_.log());
    }
    return *store_;
}

void PreferenceService::setFile(std::filesystem::path file) {
    file_ = std::move(file);
    store_.reset();
}

std::filesystem::path PreferenceService::file() const {
    return file_.empty() ? defaultFile() : file_;
}

std::filesystem::path PreferenceService::defaultFile() {
    std::filesystem::path base;
    // A variable that is set but empty counts as unset, so the next choice applies.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        base = data;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    else
        base = ".";
    return base / "roomquest" / "preferences.json";
}

} // namespace engine
