#pragma once
// Owns every asset of the run. Assets are found by id; the ones made by code at run
// time are enabled at once, the ones a loader adds are enabled together once all of
// them exist (so that an asset's onEnable may read the others).

#include "engine/core/Asset.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class AssetDatabase {
public:
    explicit AssetDatabase(World& world) : world_(world) {}
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    // Makes an asset of type T, named and identified by `id`, and enables it.
    template <class T, class... A> T* create(const std::string& id, A&&... args) {
        auto a = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = a.get();
        add(std::move(a), id, true);
        return raw;
    }
    // Takes an asset; when `enable` is false it waits for enablePending().
    // False (and the asset is dropped) when the id is already taken.
    bool add(std::unique_ptr<Asset> asset, const std::string& id, bool enable);
    // Enables, in the order they were added, every asset added without enabling.
    void enablePending();
    // Disables every asset, last added first (shutdown).
    void disableAll();

    Asset* find(const std::string& id) const;
    template <class T> T* get(const std::string& id) const { return dynamic_cast<T*>(find(id)); }
    template <class T> std::vector<T*> all() const {
        std::vector<T*> out;
        for (auto& a : assets_)
            if (auto* t = dynamic_cast<T*>(a.get()))
                out.push_back(t);
        return out;
    }
    size_t size() const { return assets_.size(); }

private:
    World& world_;
    std::vector<std::unique_ptr<Asset>> assets_;
    std::unordered_map<std::string, Asset*> byId_;
    std::vector<Asset*> pending_;
};

} // namespace engine
