#pragma once
// The vision module, libroomquest_vision.so beside libroomquest.so: the camera's
// recognition and tracking (engine/ar/vision), the printed targets' rating, pictures
// and sheet, and the `targets` command. It links OpenCV and cairo, which bring some
// thirty shared libraries (LAPACK, BLAS, TBB, protobuf, X11...); the front end loads it
// with dlopen the first time one of them is used (a --camera of run or play, `targets`,
// the rating in `check`), so that every other start maps none of them. Programs that
// use the module's classes themselves (the player's camera view, the tests, the
// benchmarks) link it; the browser build links it in, as it links everything.
//
// The module is the project's own code built with the same compiler: the table holds
// C++ functions. Only the table's version is checked, so that a module left from
// another build is refused by name instead of misread.

#include "engine/ar/TargetRating.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace frontend {
struct CommandArgs;
}

namespace engine::ar {

class TrackingSource;

namespace vision {
struct CameraFeed;
}

inline constexpr int kVisionInterface = 1;
inline constexpr const char* kVisionModuleFile = "libroomquest_vision.so";

struct VisionModule {
    int interface = kVisionInterface;
    // The camera source --camera adds (vision/CameraTrackingSource.h).
    std::unique_ptr<TrackingSource> (*cameraSource)(const vision::CameraFeed& feed) = nullptr;
    // `roomquest targets` (frontend/ar/TargetsCommand.cpp).
    int (*targets)(const frontend::CommandArgs& args) = nullptr;
    // The measured rating of a set of targets (TargetRating.h).
    std::vector<TargetRating> (*rateTargets)(const std::vector<RatedImage>& images,
                                             const RatingLimits& limits) = nullptr;
};

// The module, loaded on first use from the folder libroomquest.so was loaded from (never
// the current folder or the environment) and kept for the run; null with the reason
// ("vision support not installed: ...") when it is missing or of another version.
const VisionModule* visionModule(std::string& error);

// Where the module is looked for; empty with the reason when that cannot be told.
std::filesystem::path visionModuleFile(std::string& error);

// The module from `folder`, loaded afresh (for the tests of a missing or foreign one).
const VisionModule* loadVisionModule(const std::filesystem::path& folder, std::string& error);

} // namespace engine::ar

// The module's one entry point.
extern "C" const engine::ar::VisionModule* rq_vision_module();
