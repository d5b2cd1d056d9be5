// Image-target dataset manifests as a kind of pack file: the project file lists them
// under "imageTargets" (the demo: "StreamingAssets/ImageTargets/*.json"), and each is
// loaded once as the AR runtime would load it, so that `roomquest check` reports a
// broken manifest or a missing image before anyone points a camera at a print.

#include "engine/ar/ArRuntime.h"
#include "engine/content/Pack.h"

namespace engine::ar {

namespace {

void readManifest(const content::Node& root, content::PackContext& ctx) {
    auto path = ctx.packPath(root, ctx.file());
    if (!path)
        return;
    DataSet probe(runtime(ctx.world()));
    if (probe.load(*path, StorageType::Absolute))
        return;
    // The file is named by the error's place already.
    std::string why = probe.error();
    if (why.rfind(*path + ": ", 0) == 0)
        why = why.substr(path->size() + 2);
    ctx.error(root, "dataset: " + why);
}

[[maybe_unused]] const bool manifestKind = content::registerFileKind(
    {"imageTargets",
     "image-target dataset manifests: {\"name\", \"targets\": [{\"name\", \"image\", \"width\"}]}",
     20, readManifest});

} // namespace

} // namespace engine::ar
