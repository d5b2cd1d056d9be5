#pragma once
// Runs the routines of a world: starts them, resumes them when their wait is over,
// stops them, and destroys their frames only when none of them is running.

#include "engine/routines/Routine.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class World;

class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world) : world_(world) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle start(Routine routine, Component* owner);
    void stop(const RoutineHandle& handle);
    void stopAll(Component* owner);
    // Number of routines of `owner` not yet ended; all of them when owner is null.
    size_t count(const Component* owner = nullptr) const;

    // Frame step 5: routines whose next-frame, seconds or condition wait is over.
    void resumeDue();
    // Frame step 8: routines waiting for the end of the frame.
    void resumeEndOfFrame();

    World& world() const { return world_; }

    // Used by the awaitables.
    void suspendOn(detail::RoutineState* s, detail::Wait wait, Ticks resumeAt = 0);
    bool startChild(detail::RoutineState* parent, Routine::Handle child);

private:
    void resume(detail::RoutineState* s);
    void finish(detail::RoutineState* s);
    void markStopped(detail::RoutineState* s);
    void markDead(detail::RoutineState* s);
    void add(const std::shared_ptr<detail::RoutineState>& s);
    void sweep();

    World& world_;
    // In start order; a freed routine leaves a hole, closed once holes are half the list.
    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
    size_t holes_ = 0;
    // The routines of each owner that are not freed yet.
    std::unordered_map<const Component*, std::vector<detail::RoutineState*>> byOwner_;
    // Ended or stopped, freed when no routine runs.
    std::vector<std::shared_ptr<detail::RoutineState>> dead_;
    int running_ = 0;
};

} // namespace engine
