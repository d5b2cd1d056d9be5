// What `roomquest check` adds for the AR scene, on each scene it starts: every image
// target a scene tracks is one of the pack's datasets, and the experience scene loads
// the AR scene. Play would only never see such a target.

#include "engine/ar/ArSceneLoader.h"
#include "engine/ar/ArTypes.h"
#include "engine/ar/ImageTargetBehaviour.h"
#include "engine/ar/PackTargets.h"
#include "engine/content/Pack.h"
#include "engine/content/Sources.h"
#include "engine/scene/World.h"
#include "frontend/CommandLine.h"

#include <algorithm>

namespace engine::ar {

namespace {

using content::CheckFindings;

void checkTargetNames(World& world, const std::string& folder, CheckFindings& found) {
    auto behaviours = world.findObjectsOfType<ImageTargetBehaviour>(true);
    if (behaviours.empty())
        return;
    // A pack that lists no dataset is told so by the targets' own check.
    auto names = packTargetNames(folder);
    if (!names)
        return;
    for (ImageTargetBehaviour* b : behaviours)
        if (std::string unknown = unknownTarget(b->targetName, *names); !unknown.empty())
            found.errors.push_back({content::sourceOfField(*b, "targetName"),
                                    "ImageTargetBehaviour '" + b->object().name() +
                                        "': " + unknown + ": it is never tracked"});
}

// The connection controller opens the experience scene (build index 1); the AR scene
// (2) is loaded beside it by an ArSceneLoader there.
void checkArSceneLoad(World& world, const std::string& sceneName, CheckFindings& found) {
    Scene* scene = world.scenes().sceneByName(sceneName);
    if (!scene || scene->buildIndex != 1 || !world.scenes().hasScene(kArSceneBuildIndex))
        return;
    auto loaders = world.findObjectsOfType<ArSceneLoader>(true);
    if (std::any_of(loaders.begin(), loaders.end(),
                    [](const ArSceneLoader* l) { return l->buildIndex == kArSceneBuildIndex; }))
        return;
    found.warnings.push_back(
        {"", "scene '" + sceneName + "' (build index 1) has no ArSceneLoader of build index " +
                 std::to_string(kArSceneBuildIndex) +
                 ": nothing loads the AR scene beside it, so no printed target is tracked"});
}

void checkArScene(World& world, const std::string& folder, const std::string& scene,
                  CheckFindings& found) {
    checkTargetNames(world, folder, found);
    checkArSceneLoad(world, scene, found);
}

[[maybe_unused]] const bool registered =
    content::registerPackCheck({.name = "AR scene", .scene = checkArScene});

} // namespace

} // namespace engine::ar
