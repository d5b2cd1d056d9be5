#pragma once
// What a codec (Codec.h) may ask of the loader that runs it: the world, where to report,
// the lookups of references, and fixups deferred until every object exists. The pack's
// loader (Pack.cpp) is the one implementation.

#include "engine/content/Node.h"

#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {
class World;
class Asset;
class SceneObject;
} // namespace engine

namespace engine::content {

class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual World& world() = 0;

    // "file.json: /json/pointer: message", and the load fails.
    virtual void error(const Node& at, const std::string& message) = 0;
    // A place to report an error later, from a deferred fixup.
    virtual std::string location(const Node& at) = 0;
    virtual void errorAt(const std::string& location, const std::string& message) = 0;
    // Something that loads but is most likely a mistake (a value the runtime overwrites,
    // a picture that does not decode...): listed apart by `roomquest check`, written as a
    // warning line in a run; the load goes on.
    void warning(const Node& at, const std::string& message) { warningAt(location(at), message); }
    // (Written to the world's log unless the context collects them.)
    virtual void warningAt(const std::string& location, const std::string& message);

    // Runs `fixup` once every asset of the pack and every object of the scene or
    // template being built exists (references are resolved here).
    //
    // Lifetime: the fixup runs after the read that deferred it has returned, when the
    // build of the scene or template (or the pack's assets) ends, and may itself defer
    // more. What it captures must still be there then:
    // - the object being built and its members stay at their addresses: a field may be
    //   captured by pointer, but an element of a container only once the container has
    //   its final size (Codec sizes a std::vector before reading its elements);
    // - this context lives until every fixup has run and may be captured by reference;
    // - a Node may not: the document is gone by then. Capture location(node) to report
    //   at it later (errorAt), and copy the values read from the node.
    virtual void defer(std::function<void()> fixup) = 0;

    // Lookups used by deferred fixups; null when there is no such thing.
    virtual Asset* asset(const std::string& id) = 0;
    virtual SceneObject* sceneObject(const std::string& path) = 0;
    // Every path sceneObject() finds (none where no scene or template is being built).
    virtual std::vector<std::string> sceneObjectPaths() const { return {}; }
    // A file asset of `type` (sprite, clip...) for a path inside the pack, loaded once.
    // Reports the error (path leaving the pack, missing file) and returns null.
    virtual Asset* fileAsset(const Node& at, std::type_index type, const std::string& path) = 0;
    // The absolute path of a file inside the pack; reports and returns empty on error.
    virtual std::optional<std::string> packPath(const Node& at, const std::string& relative) = 0;
};

} // namespace engine::content
