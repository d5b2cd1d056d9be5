/*
 * Turns a JSON manifest on disk into the list of image targets a dataset holds. load() works
 * through the path, the JSON, the top-level members and then target after target, stops at the
 * first problem through fail(), and stores the targets only once they have all passed. The
 * file-local helpers keep image paths inside the manifest's folder and read just enough of a
 * picture to recognise its format. The runtime supplies the streaming-assets folder, the trackable
 * ids and the world whose components destroyTrackableComponents() takes away.
 */
#include "engine/ar/DataSet.h"

#include "engine/ar/ArRuntime.h"
#include "engine/ar/ImageTargetBehaviour.h"
#include "engine/content/JsonText.h"
#include "engine/core/RegularFile.h"
#include "engine/scene/World.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace engine::ar {

namespace {

// `p` resolved (symbolic links and ".."), when it lies inside the folder `base` (resolved
// already); empty otherwise.
fs::path resolvedInside(const fs::path& base, const fs::path& p) {
    // weakly_canonical accepts a path whose last parts do not exist, so a missing image still
    // resolves here and load() can report it as not found instead of as outside the folder.
    std::error_code ec;
    fs::path full = fs::weakly_canonical(p, ec);
    if (ec || base.empty())
        return {};
    // Compares whole path components, not characters. With base /d/sets, /d/sets/a.png passes,
    // /d/sets2/a.png differs at "sets2", and /d/sets itself is refused because nothing follows the
    // base.
    auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    return b == base.end() && f != full.end() ? full : fs::path();
}

// Gives resolvedInside() the resolved base it needs. A folder that cannot be resolved comes back
// empty, and resolvedInside() then refuses whatever is checked against it.
fs::path resolved(const fs::path& folder) {
    std::error_code ec;
    fs::path base = fs::weakly_canonical(folder, ec);
    return ec ? fs::path() : base;
}

// The size stays 0 x 0 for a JPEG, even when ok is true.
struct ImageInfo {
    bool ok = false;
    int width = 0;
    int height = 0;
};

// Recognises PNG and JPEG by their signatures; a PNG also tells its size.
ImageInfo readImageHeader(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    auto got = in.gcount();
    ImageInfo info;
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // 24 bytes reach just past the width at offset 16 and the height at offset 20. A PNG cut off
    // before that falls through to the JPEG test and is refused there.
    if (got >= 24 && std::equal(png, png + 8, h)) {
        // PNG stores its numbers high byte first: the bytes 00 00 02 80 give 640. A value with the
        // top bit set becomes negative and fails the size check below.
        auto be32 = [&](int at) {
            return static_cast<int>((uint32_t(h[at]) << 24) | (uint32_t(h[at + 1]) << 16) |
                                    (uint32_t(h[at + 2]) << 8) | uint32_t(h[at + 3]));
        };
        info.width = be32(16);
        info.height = be32(20);
        info.ok = info.width > 0 && info.height > 0;
        return info;
    }
    info.ok = got >= 3 && h[0] == 0xFF && h[1] == 0xD8 && h[2] == 0xFF;
    return info;
}

} // namespace

DataSet::DataSet(ArRuntime& runtime) : runtime_(runtime) {}

DataSet::~DataSet() = default;

// Returns false so that a check in load() can record its reason and leave in one statement.
bool DataSet::fail(std::string reason) {
    error_ = std::move(reason);
    trackables_.clear();
    return false;
}

bool DataSet::load(const std::string& path, StorageType storage) {
    if (loaded_)
        return fail(cat("the dataset is loaded already (from '", path_, "')"));
    // Recorded before the checks, so path() names the last attempt even when it fails; clearing
    // the error leaves error() empty after a success.
    path_ = path;
    error_.clear();

    fs::path where(path);
    if (storage == StorageType::Absolute) {
        if (!where.is_absolute())
            return fail(cat("'", path, "' is not an absolute path"));
    } else {
        const std::string& root = runtime_.world().device().streamingAssetsPath();
        if (root.empty())
            return fail("no streaming-assets folder is set");
        // An absolute path is refused first, because root / where would drop the root and yield
        // the absolute path unchanged.
        if (where.is_absolute() || resolvedInside(resolved(root), fs::path(root) / where).empty())
            return fail(cat("'", path, "' leaves the streaming-assets folder"));
        where = fs::path(root) / where;
    }
    fs::path manifest = where;
    // The suffix is appended, not substituted: "set.v2" becomes "set.v2.json", where replacing the
    // extension would give "set.json".
    if (manifest.extension() != ".json")
        manifest += ".json";
    const std::string m = manifest.string();

    std::error_code ec;
    std::string text, problem;
    if (FileRead read = readRegularFile(manifest, text, problem); read != FileRead::Ok)
        return fail(read == FileRead::Missing ? cat("no dataset manifest at '", m, "'")
                                              : cat(m, ": ", problem));
    content::JsonTextError error;
    std::optional<json> parsed = content::parseJsonText(text, error);
    if (!parsed)
        return fail(error.pointer.empty() ? cat(m, ": not valid JSON: ", error.message)
                                          : cat(m, ": ", error.text()));
    const json& doc = *parsed;
    if (!doc.is_object())
        return fail(cat(m, ": expected an object with \"targets\""));
    for (auto& [key, value] : doc.items())
        if (key != "name" && key != "targets")
            return fail(cat(m, ": unknown member '", key, "' (known: name, targets)"));
    if (doc.contains("name")) {
        const json& n = doc["name"];
        if (!n.is_string() || n.get<std::string>() != manifest.stem().string())
            return fail(cat(m, ": /name: must be the manifest's own name \"",
                            manifest.stem().string(), "\""));
    }
    if (!doc.contains("targets") || !doc["targets"].is_array())
        return fail(cat(m, ": /targets: expected an array of image targets"));
    const json& targets = doc["targets"];
    if (targets.empty())
        return fail(cat(m, ": /targets: the dataset holds no image target"));

    // Images are looked up beside the manifest; the folder is resolved once here, before the loop
    // checks each image against it.
    const fs::path folder = manifest.parent_path();
    const fs::path base = resolved(folder);
    // Targets gather in a local list, so a failure at a later one discards those already read.
    std::vector<std::unique_ptr<Trackable>> read;
    std::set<std::string> names;
    for (size_t i = 0; i < targets.size(); ++i) {
        const json& t = targets[i];
        const std::string at = cat(m, ": /targets/", i);
        if (!t.is_object())
            return fail(cat(at, ": expected an object with name, image and width"));
        for (auto& [key, value] : t.items())
            if (key != "name" && key != "image" && key != "width")
                return fail(cat(at, ": unknown member '", key, "' (known: name, image, width)"));
        if (!t.contains("name") || !t["name"].is_string() || t["name"].get<std::string>().empty())
            return fail(cat(at, "/name: expected the target's name"));
        std::string name = t["name"].get<std::string>();
        if (!names.insert(name).second)
            return fail(cat(at, "/name: '", name, "' names two targets"));
        // A float holds the width; no print is anywhere near its limit.
        if (!t.contains("width") || !t["width"].is_number() || !(t["width"].get<double>() > 0.0) ||
            t["width"].get<double>() > 1e6)
            return fail(cat(at, "/width: expected the printed width, a positive number of metres"));
        if (!t.contains("image") || !t["image"].is_string() ||
            t["image"].get<std::string>().empty())
            return fail(cat(at, "/image: expected the image file, relative to the manifest"));
        std::string image = t["image"].get<std::string>();
        fs::path file = folder / image;
        // An absolute image path is turned into an empty one and so ends in the same error as a
        // path that climbs out with "..".
        const fs::path full =
            fs::path(image).is_absolute() ? fs::path() : resolvedInside(base, file);
        if (full.empty())
            return fail(cat(at, "/image: '", image, "' leaves the dataset folder"));
        if (!fs::is_regular_file(file, ec))
            return fail(cat(at, "/image: '", image, "' not found"));
        ImageInfo info = readImageHeader(file);
        if (!info.ok)
            return fail(cat(at, "/image: '", image, "' is not a PNG or JPEG image"));
        auto tr = std::make_unique<Trackable>();
        tr->name = std::move(name);
        tr->image = full.string();
        tr->width = static_cast<float>(t["width"].get<double>());
        tr->pixelWidth = info.width;
        tr->pixelHeight = info.height;
        // Ids come from the runtime's counter, shared by its datasets. Those taken before a later
        // target fails are not handed back, so the numbers can have gaps.
        tr->id = runtime_.newTrackableId();
        tr->dataSet = this;
        read.push_back(std::move(tr));
    }
    trackables_ = std::move(read);
    loaded_ = true;
    return true;
}

// The pointers are borrowed: the dataset keeps ownership, and they dangle once it is destroyed.
std::vector<Trackable*> DataSet::trackables() const {
    std::vector<Trackable*> out;
    for (auto& t : trackables_)
        out.push_back(t.get());
    return out;
}

// Null when no target has the name. load() refuses duplicates, so the first match is the only one.
const Trackable* DataSet::find(const std::string& name) const {
    for (auto& t : trackables_)
        if (t->name == name)
            return t.get();
    return nullptr;
}

int DataSet::destroyTrackableComponents(const Trackable& trackable, bool destroyObjects) {
    World& world = runtime_.world();
    int n = 0;
    // Components already destroyed or detached are skipped, so a second call for the same
    // trackable in one frame does not count them again.
    for (auto* b : world.findObjectsOfType<ImageTargetBehaviour>(true)) {
        if (b->targetName != trackable.name || b->isDestroyed() || b->detached())
            continue;
        // Detaching comes first because the component outlives this call until the end of the
        // frame; from here on its setStatus() returns at once.
        b->detach();
        if (destroyObjects)
            world.destroy(&b->object());
        else
            world.destroy(b);
        ++n;
    }
    return n;
}

} // namespace engine::ar
