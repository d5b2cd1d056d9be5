#pragma once
// Runs the routines of a world: starts them, resumes them when their wait is over,
// stops them, and destroys their frames only when none of them is running.

#include "engine/routines/Routine.h"

#include <memory>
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
    void sweep();

    World& world_;
    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
    int running_ = 0;
    bool dirty_ = false;
};

} // namespace engine
