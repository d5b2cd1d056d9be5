/*
 * Keeps one process-wide table from instance id to the place an object was defined, plus an index
 * from asset name to instance id. recordSource fills both, and the lookups read them, giving an
 * empty string for an unknown object or one whose anchor has expired. Objects are held by weak
 * anchor, so recording one does not keep it alive.
 */
#include "engine/content/Sources.h"

#include "engine/core/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <memory>
#include <unordered_map>

namespace engine::content {

namespace {

struct Entry {
    std::weak_ptr<detail::Anchor> anchor;
    std::string where;
};

struct Table {
    std::unordered_map<int, Entry> byId;
    std::unordered_map<std::string, int> assetByName;
    size_t pruneAt = 1024;

    // Entries of objects gone are dropped each time the table doubled.
    void prune() {
        if (byId.size() < pruneAt)
            return;
        for (auto it = byId.begin(); it != byId.end();)
            it = it->second.anchor.expired() ? byId.erase(it) : std::next(it);
        // Runs after the pass above, since a name is dropped once its id is gone from byId.
        for (auto it = assetByName.begin(); it != assetByName.end();)
            it = byId.count(it->second) ? std::next(it) : assetByName.erase(it);
        // With 700 entries left the next sweep waits for 1400; with 300 it waits for 1024.
        pruneAt = std::max<size_t>(1024, byId.size() * 2);
    }
};

Table& table() {
    static Table t;
    return t;
}

} // namespace

void recordSource(const Object& o, std::string where) {
    Table& t = table();
    t.prune();
    t.byId[o.instanceId()] = {o.anchor(), std::move(where)};
    // The name is indexed as it stands now; a later asset of the same name takes over the entry.
    if (dynamic_cast<const Asset*>(&o))
        t.assetByName[o.name()] = o.instanceId();
}

std::string sourceOf(const Object& o) {
    auto& byId = table().byId;
    auto it = byId.find(o.instanceId());
    return it == byId.end() || it->second.anchor.expired() ? std::string() : it->second.where;
}

std::string sourceOfAsset(std::string_view name) {
    Table& t = table();
    auto it = t.assetByName.find(std::string(name));
    if (it == t.assetByName.end())
        return {};
    auto e = t.byId.find(it->second);
    return e == t.byId.end() || e->second.anchor.expired() ? std::string() : e->second.where;
}

std::string sourceOfComponent(const Component& c) {
    std::string where = sourceOf(c);
    return where.empty() ? sourceOf(c.object()) : where;
}

std::string sourceOfField(const Object& o, std::string_view field) {
    const auto* component = dynamic_cast<const Component*>(&o);
    std::string where = component ? sourceOfComponent(*component) : sourceOf(o);
    if (where.empty())
        return where;
    // An asset's place is its id member.
    if (where.ends_with("/id"))
        where.resize(where.size() - 3);
    // "f.json: /assets/3/id" with field "name" gives "f.json: /assets/3/name".
    return where + "/" + std::string(field);
}

} // namespace engine::content
