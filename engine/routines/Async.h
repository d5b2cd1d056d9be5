#pragma once
// Async: a fire-and-forget task. Unlike a Routine it belongs to no component, and
// StopAllRoutines does not end it; its Delay resumes it on the main thread, inside the
// frame loop (the routine step), after that many seconds of unscaled time.
//
//   Async Move(World& w) { co_await Delay(w, 1.0f); play(); }

#include "engine/core/Time.h"

#include <coroutine>
#include <exception>
#include <vector>

namespace engine {

class World;

struct Async {
    struct promise_type {
        Async get_return_object() noexcept { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
};

struct Delay {
    Delay(World& w, float s) : world(w), seconds(s) {}
    World& world;
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// The world's queue of suspended async tasks.
class AsyncQueue {
public:
    ~AsyncQueue();
    void schedule(std::coroutine_handle<> h, Ticks resumeAt);
    // Resumes every task whose time has come.
    void resumeDue(Ticks now);
    size_t pending() const { return waiting_.size(); }

private:
    struct Waiting {
        std::coroutine_handle<> handle;
        Ticks resumeAt;
    };
    std::vector<Waiting> waiting_;
};

} // namespace engine
