/*
 * Owns the assets in the order they were added and indexes those with an id. An asset is enabled
 * at once by add or queued for enablePending, and disableAll goes through them in reverse.
 */
#include "engine/core/AssetDatabase.h"

namespace engine {

AssetDatabase::~AssetDatabase() {
    disableAll();
}

bool AssetDatabase::add(std::unique_ptr<Asset> asset, const std::string& id, bool enable) {
    // A duplicate id is refused, and the asset passed in is destroyed.
    if (!id.empty() && byId_.count(id))
        return false;
    Asset* raw = asset.get();
    raw->world_ = &world_;
    raw->id_ = id;
    if (raw->name().empty())
        raw->setName(id);
    if (!id.empty())
        byId_[id] = raw;
    assets_.push_back(std::move(asset));
    if (enable) {
        raw->enabled_ = true;
        raw->onEnable();
    } else {
        pending_.push_back(raw);
    }
    return true;
}

void AssetDatabase::enablePending() {
    // Taken out first, so an asset that onEnable adds without enabling joins a fresh list and
    // waits for the next call.
    auto pending = std::move(pending_);
    pending_.clear();
    for (Asset* a : pending) {
        if (!a->enabled_) {
            a->enabled_ = true;
            a->onEnable();
        }
    }
}

void AssetDatabase::disableAll() {
    for (auto it = assets_.rbegin(); it != assets_.rend(); ++it) {
        if ((*it)->enabled_) {
            (*it)->enabled_ = false;
            (*it)->onDisable();
        }
    }
}

Asset* AssetDatabase::find(const std::string& id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

} // namespace engine
