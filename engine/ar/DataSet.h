#pragma once
// A dataset of image targets, read from our dataset format:
//
//   <folder>/<name>.json           the manifest
//   {
//     "name": "1908-TALWICK",      optional; when given it must be the file's name
//     "targets": [
//       {"name": "red_start", "image": "1908-TALWICK/red_start.png", "width": 0.21},
//       ...
//     ]
//   }
//
// The dataset path names the manifest without its ".json" (a path ending in ".json"
// is taken as the manifest itself). Image paths are relative to the manifest's folder
// and may not leave it; each must be a PNG or JPEG file. Target names are unique and
// not empty, widths are positive numbers of metres, and unknown members are refused
// (a misspelt "widht" would otherwise go unnoticed).
//
// A dataset is made empty by the runtime (ArRuntime::createDataSet) and lives as long
// as the runtime; it is loaded at most once.

#include "engine/ar/ArTypes.h"
#include "engine/ar/Trackable.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::ar {

class ArRuntime;

class DataSet {
public:
    explicit DataSet(ArRuntime& runtime);
    virtual ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    // Reads the manifest and checks every image. False on any problem, with the
    // reason in error(); a failed load leaves the dataset empty.
    virtual bool load(const std::string& path, StorageType storage);
    bool isLoaded() const { return loaded_; }
    // The path given to the last load (empty before).
    const std::string& path() const { return path_; }
    // Why the last load failed ("" after a successful one).
    const std::string& error() const { return error_; }

    std::vector<Trackable*> trackables() const;
    const Trackable* find(const std::string& name) const;

    // Destroys the image-target components named after `trackable` (inactive ones
    // included) at the end of the frame, with their scene objects when
    // `destroyObjects` is set. Their trackable reports lost right away, so no status
    // change reaches them afterwards. Returns how many components were taken.
    virtual int destroyTrackableComponents(const Trackable& trackable, bool destroyObjects);

    ArRuntime& runtime() const { return runtime_; }

private:
    bool fail(std::string reason);

    ArRuntime& runtime_;
    std::string path_;
    std::string error_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<Trackable>> trackables_;
};

} // namespace engine::ar
