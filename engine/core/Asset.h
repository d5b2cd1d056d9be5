#pragma once
// Asset: an object that lives for the whole run outside any scene, owned by the
// world's AssetDatabase. An asset is enabled when it is loaded (or created at run
// time) and disabled when the world shuts down.

#include "engine/core/Object.h"

namespace engine {

class World;
class AssetDatabase;

class Asset : public Object {
public:
    using Object::Object;

    World& world() const { return *world_; }
    // False for an asset made outside any world's database (a test's own).
    bool hasWorld() const { return world_ != nullptr; }
    // The id content names it by; empty for assets made by code without one.
    const std::string& id() const { return id_; }
    bool isEnabled() const { return enabled_; }

    // "When the asset is enabled": runs once, after every asset of the pack exists and
    // has its fields.
    virtual void onEnable() {}
    virtual void onDisable() {}

private:
    friend class AssetDatabase;
    World* world_ = nullptr;
    std::string id_;
    bool enabled_ = false;
};

} // namespace engine
