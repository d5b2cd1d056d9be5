#pragma once
// Plain values of the image-target AR layer: the runtime's initialisation state, a
// trackable's tracking status and the storage a dataset path is looked up in.

#include <array>
#include <optional>
#include <string_view>

namespace engine::ar {

enum class InitState { NotInitialised, Initialising, Initialised };

// How well a trackable is seen. Detected, Tracked and ExtendedTracked count as found
// (the target is in view, or its pose is still extrapolated); NoPose and Limited as
// lost.
enum class TrackableStatus { NoPose, Limited, Detected, Tracked, ExtendedTracked };

// Absolute: the path is used as given. StreamingAssets: the path is relative to the
// device's streaming-assets folder and may not leave it.
enum class StorageType { Absolute, StreamingAssets };

// Where a camera sees a target: the homography from the target image's own pixels
// (x right, y down) to the camera frame's pixels, and the image's four corners in the
// frame (top-left, top-right, bottom-right, bottom-left). Invalid while no camera sees
// the target (other sources have no picture).
struct TargetPose {
    bool valid = false;
    std::array<double, 9> homography{}; // row-major 3x3
    std::array<std::array<float, 2>, 4> corners{};
    int frameWidth = 0;
    int frameHeight = 0;
};

bool isFound(TrackableStatus status);
const char* initStateName(InitState state);
const char* statusName(TrackableStatus status);
// "no_pose", "limited", "detected", "tracked", "extended_tracked" (also the enum
// member names, any case); nothing for other texts.
std::optional<TrackableStatus> statusFromName(std::string_view name);

// The folder of the streaming-assets path that holds our datasets.
inline constexpr std::string_view kDataSetFolder = "ImageTargets";
// The build index of the AR scene: the app's connection controller starts tracking
// (and loads its dataset) when the scene of this index has loaded.
inline constexpr int kArSceneBuildIndex = 2;

} // namespace engine::ar
