#pragma once
// Plain values of the image-target AR layer: the runtime's initialisation state, a
// trackable's tracking status and the storage a dataset path is looked up in.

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

bool isFound(TrackableStatus status);
const char* initStateName(InitState state);
const char* statusName(TrackableStatus status);
// "no_pose", "limited", "detected", "tracked", "extended_tracked" (also the enum
// member names, any case); nothing for other texts.
std::optional<TrackableStatus> statusFromName(std::string_view name);

// The folder of the streaming-assets path that holds our datasets.
inline constexpr std::string_view kDataSetFolder = "ImageTargets";

} // namespace engine::ar
