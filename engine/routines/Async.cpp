#include "engine/routines/Async.h"

#include "engine/scene/World.h"

#include <cstdio>

namespace engine {

void Async::promise_type::unhandled_exception() noexcept {
    // No world at hand here: the task is detached. Say it on the standard error.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "An async task failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "An async task failed with an unknown error\n");
    }
}

void Delay::await_suspend(std::coroutine_handle<> h) const {
    world.asyncTasks().schedule(h, world.time().unscaledTimeTicks() + secondsToTicks(seconds));
}

AsyncQueue::~AsyncQueue() {
    for (auto& w : waiting_)
        w.handle.destroy();
}

void AsyncQueue::schedule(std::coroutine_handle<> h, Ticks resumeAt) {
    waiting_.push_back({h, resumeAt});
}

void AsyncQueue::resumeDue(Ticks now) {
    std::vector<Waiting> due;
    for (size_t i = 0; i < waiting_.size();) {
        if (waiting_[i].resumeAt <= now + kTicksPerSecond / 1'000'000) {
            due.push_back(waiting_[i]);
            waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (auto& w : due)
        w.handle.resume();
}

} // namespace engine
