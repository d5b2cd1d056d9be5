#pragma once
// A content pack: a folder with a project file ("project.json") that names the
// scenes by build index and by name, the asset, template and other content files,
// the streaming-assets folder and the start scene. See docs/content.md.
//
// Loading a pack into a world:
//   1. every content file is parsed; every asset is made and gets its fields;
//   2. references between assets are resolved and callback lists wired;
//   3. every scene and template is built once and thrown away, so that their errors
//      are found now and not in the middle of a run;
//   4. only when nothing was wrong: the assets join the world's database and are
//      enabled together, the scenes are registered with the scene manager (built
//      again on each load) and the streaming-assets path is set.
// Every problem is reported, each naming its file, JSON pointer and what is wrong; a
// pack with errors leaves the world as it was.

#include "engine/content/Registry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine::content {

struct LoadError {
    std::string where; // "scenes/ar/core.json: /objects/0/components/1/target"
    std::string message;
    std::string text() const { return where.empty() ? message : where + ": " + message; }
};

struct PackOptions {
    // Build every scene and template once while loading, to report their errors.
    bool buildScenes = true;
    // Where the load's warnings go (things that load but are most likely mistakes; they
    // never fail a load). Null: they are written to the world's log as warning lines.
    std::vector<LoadError>* warnings = nullptr;
    // Read every file asset whole (decode each picture), not only as much as play
    // needs up front: what `roomquest check` does, so that a damaged file is an error.
    bool verifyFiles = false;
};

struct PackSummary {
    size_t assets = 0;
    size_t templates = 0;
    size_t files = 0;
    std::vector<std::string> scenes; // "0 Notice", "PARAMS"
};

class Pack {
public:
    ~Pack();
    // Loads the pack in `folder` into `world`. Null when anything was wrong; `errors`
    // then lists every problem found. Error lines that the pack's assets log as they
    // are enabled (a wiring error...) are added to `errors` too, after the pack joined
    // the world: the pack is returned, and `roomquest check` still fails.
    static std::unique_ptr<Pack> load(World& world, const std::string& folder,
                                      std::vector<LoadError>& errors, PackOptions options = {});

    // Requests the start scene's load (performed by the next frame).
    void start(World& world) const;

    const std::string& folder() const;
    const PackSummary& summary() const;
    // The start scene, by build index or by name.
    const std::variant<int, std::string>& startScene() const;
    // The run scripts the project file lists under "scripts" (pack-relative); check
    // reads them against the pack.
    const std::vector<std::string>& scripts() const;
    // The names of the pack's scenes, in the project file's order.
    std::vector<std::string> sceneNames() const;

    struct Data;

private:
    explicit Pack(std::shared_ptr<Data> d);
    std::shared_ptr<Data> data_;
};

// ---- other kinds of content files -------------------------------------------------
// A module with a file format of its own (animation graphs...) registers a kind: the
// project file lists its files under `key`, and `read` gets each parsed file.

class PackContext : public LoadContext {
public:
    // The pack-relative name of the file being read.
    virtual const std::string& file() const = 0;
    // Adds an asset under `id`; reports a duplicate id at `at` and drops the asset.
    virtual Asset* addAsset(const Node& at, const std::string& id,
                            std::unique_ptr<Asset> asset) = 0;
    // Runs `check` once every file is read and every reference resolved (to build
    // things once and report what is wrong, as scenes and templates are).
    virtual void afterLoad(std::function<void()> check) = 0;
    // Keeps the parsed file alive for as long as the world may need its nodes.
    virtual std::shared_ptr<const void> keepFile() = 0;
};

struct FileKind {
    std::string key;  // member of the project file: "graphs"
    std::string help; // one line for docs and --help
    int order = 100;  // kinds are read in this order; asset files are 0, templates 10
    std::function<void(const Node& root, PackContext& ctx)> read;
};
// A whole read of the files that assets of `type` are made from (a picture decoded),
// which a load that verifies files (`roomquest check`) makes where such an asset is
// made: empty when the file is sound, else what is wrong.
bool registerFileCheck(std::type_index type,
                       std::function<std::string(const std::string& absolutePath)> check);

bool registerFileKind(FileKind kind, std::source_location where = std::source_location::current());
const std::vector<FileKind>& fileKinds();

} // namespace engine::content
