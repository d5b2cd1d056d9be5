// What the camera adds to the roomquest command line: --camera and --camera-fps on
// run and play.

#include "engine/ar/ArRuntime.h"
#include "engine/ar/vision/FrameInput.h"
#include "engine/scene/World.h"
#include "frontend/CommandLine.h"
#include "frontend/ar/VisionModule.h"

namespace engine::ar::vision {

namespace {

using content::Session;

// "auto" and "none" are no feeds and have to pass before the parser sees them. For the rest, the
// parser that applyCamera uses decides, so what is accepted here can be opened as a feed
// description there.
std::string checkCamera(const std::string& v) {
    if (v == "auto" || v == "none")
        return {};
    std::string error;
    return parseCameraFeed(v, error) ? std::string() : error;
}

// Builds a feed, then adds a source for it to the world's AR runtime. Each early return leaves the
// runtime as it was, so the run goes on with its other sources.
void applyCamera(Session& s, const std::string& v) {
    Log& log = s.world.log();
    if (v == "none") {
        if (s.args->has("--camera-fps"))
            log.warning("roomquest: --camera-fps is for a --camera video or folder; there is none");
        return;
    }
    CameraFeed feed;
    if (v == "auto") {
        auto device = firstWorkingCamera();
        // Finding no camera is an ordinary outcome of auto and logged as information, unlike the
        // missing module below, which is an error.
        if (!device) {
            log.info("roomquest: camera auto: no camera device gives a picture; the targets "
                     "come from the other sources");
            return;
        }
        feed.device = *device;
    } else {
        std::string error;
        // Dereferenced without a test because checkCamera has already parsed the same text;
        // skipping that check would break this line.
        feed = *parseCameraFeed(v, error);
    }
    // std::stod throws on text that is no number, so this relies on the option's check, which
    // holds the value between 0.1 and 1000. Without the option the feed keeps the rate it came
    // with.
    if (auto fps = s.args->option("--camera-fps"))
        feed.rate = std::stod(*fps);
    // The recogniser is in the vision module, loaded now.
    std::string error;
    // Asked for only once there is a feed, so "none", or auto without a camera, works without the
    // module.
    const VisionModule* module = visionModule(error);
    if (!module) {
        log.error(cat("roomquest: --camera ", v, ": ", error,
                      "; the targets come from the other sources"));
        return;
    }
    log.info(cat("roomquest: camera: the ", feed.describe(), " (opens when AR starts)"));
    runtime(s.world).addSource(module->cameraSource(feed));
}

[[maybe_unused]] const bool registered = [] {
    content::registerOption(
        {.name = "--camera",
         .value = "auto|N|FILE|DIR|none",
         .help = "what the AR camera looks at for the printed targets: camera device N\n"
                 "(/dev/videoN), a video file, a folder of pictures (name order), auto (the\n"
                 "first camera device that gives a picture, else none) or none (the targets\n"
                 "come only from the script or the keyboard)",
         .commands = {"run", "play"},
         .defaultValue = "none",
         .check = checkCamera,
         .afterLoad = applyCamera});
    // Has no afterLoad of its own: applyCamera reads the value, since a rate means something only
    // together with its feed.
    content::registerOption(
        {.name = "--camera-fps",
         .value = "F",
         .help = "frames a second of a --camera video or folder (default: the video's\n"
                 "own rate, 30 for a folder); frames follow the run's clock",
         .commands = {"run", "play"},
         .check = [](const std::string& v) { return content::checkNumber(v, 0.1, 1000); }});
    return true;
}();

} // namespace

} // namespace engine::ar::vision
