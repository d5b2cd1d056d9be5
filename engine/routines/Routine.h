#pragma once
// Routines: work that yields and resumes on a later frame or after a wait, written as
// C++ coroutines.
//
//   Routine Blink(Image* img) {
//       for (;;) { img->enabled = !img->enabled; co_await WaitSeconds(0.5f); }
//   }
//   startRoutine(Blink(img));
//
// A routine runs at once up to its first co_await. It belongs to the component that
// started it: stopping one or all of a component's routines, deactivating its object
// or destroying it ends them. A routine that stops itself (or all the routines of its
// component) is marked and destroyed once it next suspends, never while it runs.

#include "engine/core/Time.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class Component;
class RoutineScheduler;

namespace detail {
struct RoutineState;
}

class Routine {
public:
    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept;
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    // Gives the coroutine to whoever runs it.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // Awaiting a routine starts it on the same component and resumes when it ends.
    bool await_ready() const noexcept { return !handle_; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// What a component keeps to stop one routine later; reads as not running once the
// routine has ended or been stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    bool running() const;
    explicit operator bool() const { return running(); }
    const std::weak_ptr<detail::RoutineState>& state() const { return state_; }

private:
    std::weak_ptr<detail::RoutineState> state_;
};

// Resumes on the first frame whose scaled time is at or after now + seconds (and never
// in the frame that started the wait).
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Same with unscaled time.
struct WaitSecondsRealtime {
    explicit WaitSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the routine step of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after every update and drawing.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the routine step of the first later frame where `condition` holds.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

namespace detail {

enum class Wait { None, NextFrame, Seconds, Realtime, EndOfFrame, Child, Until };

struct RoutineState {
    Routine::Handle handle;
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr; // cleared when the owner goes; compared, never called
    Wait wait = Wait::None;
    Ticks resumeAt = 0;
    long suspendedFrame = 0;
    std::function<bool()> until;
    RoutineState* parent = nullptr;
    std::shared_ptr<RoutineState> child;
    bool stopped = false;
    bool done = false;
    bool listedDead = false; // waits in the scheduler's list of frames to free
    size_t index = 0;        // in the scheduler's list
};

} // namespace detail

} // namespace engine
