/*
 * Runs image tracking for a world, one step a frame. Starting up takes two stages: a request only
 * marks the state, and the next step opens the tracking sources and announces the result. From
 * then on, while the tracker runs, each step updates the sources, which can hand statuses and
 * poses back through the runtime to the scene components whose target name matches.
 */
#include "engine/ar/ArRuntime.h"

#include "engine/ar/ImageTargetBehaviour.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine::ar {

namespace {

// Holds the world's runtime and runs its step once a frame.
class ArSystem : public WorldSystem {
public:
    explicit ArSystem(World& world) : world_(world) {}
    void animate(float dt) override {
        if (runtime)
            runtime->step(dt);
    }
    std::unique_ptr<ArRuntime> runtime;

private:
    [[maybe_unused]] World& world_;
};

// Reference copies: a status notice may destroy other components.
std::vector<Ref<ImageTargetBehaviour>> targetsNamed(World& world, std::string_view name,
                                                    bool includeInactive) {
    std::vector<Ref<ImageTargetBehaviour>> out;
    for (auto* b : world.findObjectsOfType<ImageTargetBehaviour>(includeInactive))
        if (b->targetName == name)
            out.emplace_back(b);
    return out;
}

} // namespace

ArRuntime::ArRuntime(World& world)
    : world_(world), tracker_(std::make_unique<ImageTracker>(*this)) {}

ArRuntime::~ArRuntime() = default;

void ArRuntime::initialise() {
    if (state_ != InitState::NotInitialised)
        return;
    state_ = InitState::Initialising;
}

// Opens the sources in the order they were added, all or nothing: if the third fails, the first
// two are closed again and the started callbacks don't run.
void ArRuntime::finishInitialising() {
    for (auto& s : sources_) {
        std::string error;
        if (!s->open(*this, error)) {
            // Reset before the error is announced, so a handler may call initialise() again; the
            // next step then retries.
            state_ = InitState::NotInitialised;
            std::string reason = cat("tracking source '", s->name(), "' could not open: ", error);
            for (auto& opened : sources_) {
                if (opened == s)
                    break;
                opened->close();
            }
            initialisationError.invoke(reason);
            return;
        }
    }
    state_ = InitState::Initialised;
    started_.invoke();
}

void ArRuntime::deinitialise() {
    if (state_ == InitState::NotInitialised)
        return;
    // Sources are opened only on the way to Initialised, so a start still pending has none to
    // close.
    bool wasInitialised = state_ == InitState::Initialised;
    tracker_->stop();
    for (DataSet* d : tracker_->activeDataSets())
        tracker_->deactivateDataSet(*d);
    if (wasInitialised)
        for (auto& s : sources_)
            s->close();
    state_ = InitState::NotInitialised;
}

void ArRuntime::registerStarted(Delegate<> callback) {
    started_.add(std::move(callback));
}

bool ArRuntime::unregisterStarted(const DelegateKey& key) {
    return started_.removeLast(key);
}

DataSet* ArRuntime::createDataSet() {
    dataSets_.push_back(std::make_unique<DataSet>(*this));
    return dataSets_.back().get();
}

TrackingSource& ArRuntime::addSource(std::unique_ptr<TrackingSource> source) {
    // Taken before the move empties the pointer; it stays valid as the list grows, since the list
    // holds pointers.
    TrackingSource& added = *source;
    sources_.push_back(std::move(source));
    if (state_ == InitState::Initialised) {
        std::string error;
        if (!added.open(*this, error))
            world_.log().error(
                cat("AR: tracking source '", added.name(), "' could not open: ", error));
    }
    return added;
}

// Returns true once the tracker runs and the target is in an active data set, even if no enabled
// component carries its name.
bool ArRuntime::report(std::string_view target, TrackableStatus status) {
    if (!tracker_->isRunning() || !tracker_->findActive(target))
        return false;
    for (auto& b : targetsNamed(world_, target, false))
        if (b && b->isActiveAndEnabled())
            b->setStatus(status);
    return true;
}

// Poses reach only components whose status already counts as found, so a status has to be reported
// before its pose.
void ArRuntime::reportPose(std::string_view target, const TargetPose& pose) {
    if (!tracker_->isRunning() || !tracker_->findActive(target))
        return;
    for (auto& b : targetsNamed(world_, target, false))
        if (b && b->isActiveAndEnabled() && isFound(b->status()))
            b->setPose(pose);
}

bool ArRuntime::pictureShown() const {
    return cameraActive() &&
           std::any_of(sources_.begin(), sources_.end(), [](auto& s) { return s->hasPicture(); });
}

std::vector<const Trackable*> ArRuntime::activeTargets() const {
    return tracker_->activeTargets();
}

// Inactive components are included, so none keeps an old found status.
void ArRuntime::lose(const std::string& target) {
    for (auto& b : targetsNamed(world_, target, true))
        if (b)
            b->setStatus(TrackableStatus::NoPose);
}

void ArRuntime::step(float dt) {
    if (state_ == InitState::Initialising)
        finishInitialising();
    // Checked after the start-up, whose callbacks may have started the tracker or shut the runtime
    // down.
    if (state_ != InitState::Initialised || !tracker_->isRunning())
        return;
    // By index, because an update that adds a source may reallocate the list.
    for (size_t i = 0; i < sources_.size(); ++i)
        sources_[i]->update(*this, dt);
}

ArRuntime& runtime(World& world) {
    auto& system = world.system<ArSystem>();
    if (!system.runtime)
        system.runtime = std::make_unique<ArRuntime>(world);
    return *system.runtime;
}

// Destroys the previous runtime, so references obtained from runtime() before this call dangle.
// After a null, the next runtime() call creates a default one.
void installRuntime(World& world, std::unique_ptr<ArRuntime> runtime) {
    world.system<ArSystem>().runtime = std::move(runtime);
}

} // namespace engine::ar
