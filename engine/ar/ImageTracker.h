#pragma once
// The image tracker: while it runs, the tracking sources' reports about the targets
// of its active datasets reach the scene's image-target components.

#include <string_view>
#include <vector>

namespace engine::ar {

class ArRuntime;
class DataSet;
struct Trackable;

class ImageTracker {
public:
    explicit ImageTracker(ArRuntime& runtime) : runtime_(runtime) {}
    virtual ~ImageTracker() = default;
    ImageTracker(const ImageTracker&) = delete;
    ImageTracker& operator=(const ImageTracker&) = delete;

    // False when the runtime is not initialised. Starting a running tracker is fine.
    virtual bool start();
    // Every target that was found reports lost.
    virtual void stop();
    bool isRunning() const { return running_; }

    // False when the dataset is not loaded, is already active, or holds a target name
    // that an active dataset holds too (a name must say which target was seen).
    virtual bool activateDataSet(DataSet& dataSet);
    // False when it was not active. Its found targets report lost.
    virtual bool deactivateDataSet(DataSet& dataSet);
    // In activation order; a copy, so the caller may deactivate while walking it.
    std::vector<DataSet*> activeDataSets() const { return active_; }
    bool isActive(const DataSet& dataSet) const;

    // The targets of the active datasets, dataset by dataset.
    std::vector<const Trackable*> activeTargets() const;
    const Trackable* findActive(std::string_view name) const;

    ArRuntime& runtime() const { return runtime_; }

private:
    ArRuntime& runtime_;
    bool running_ = false;
    std::vector<DataSet*> active_;
};

} // namespace engine::ar
