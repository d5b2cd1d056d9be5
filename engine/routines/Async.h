#pragma once
// Async: a fire-and-forget task. Unlike a Routine, StopAllRoutines does not end it and
// deactivating its object does not stop it; its Delay resumes it on the main thread,
// inside the frame loop (the routine step), after that many seconds of unscaled time.
//
// A task that waits with `Delay(component, seconds)` belongs to that component from
// then on: once the component is destroyed, the waiting task is dropped (its frame
// freed, its locals destroyed) instead of resumed. A task that fails reports through
// the world's log: the world of a `World&` first parameter or of the Delay it waited on.
//
//   Async Board::Move() { co_await Delay(*this, 1.0f); play(); }  // owned by the board
//   Async move(World& w) { co_await Delay(w, 1.0f); ... }         // owned by nobody

#include "engine/core/Object.h"
#include "engine/core/Time.h"

#include <coroutine>
#include <exception>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class World;

struct Async {
    struct promise_type {
        promise_type() = default;
        template <class... A> promise_type(World& w, A&&...) : world(&w) {}
        // A lambda (or a member of anything else) given the world first.
        template <class Self, class... A>
        requires(!std::is_base_of_v<Component, std::remove_cvref_t<Self>> &&
                 !std::is_same_v<std::remove_cvref_t<Self>, World>)
            promise_type(Self&&, World& w, A&&...)
            : world(&w) {}

        Async get_return_object() noexcept { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        Ref<const Component> owner;
        bool owned = false;
        World* world = nullptr;
    };
};

struct Delay {
    Delay(World& w, float s) : world(w), seconds(s) {}
    // A wait owned by `owner` (see above).
    Delay(const Component& owner, float s);
    World& world;
    float seconds;
    const Component* owner = nullptr;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Async::promise_type> h) const;
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// The world's queue of suspended async tasks.
class AsyncQueue {
public:
    AsyncQueue() = default;
    ~AsyncQueue();
    AsyncQueue(const AsyncQueue&) = delete;
    AsyncQueue& operator=(const AsyncQueue&) = delete;

    // `owner` set: the task is dropped if the owner is gone by the time it is due.
    void schedule(std::coroutine_handle<> h, Ticks resumeAt, Ref<const Component> owner = {},
                  bool owned = false);
    // Resumes every task whose time has come, in the order they were scheduled.
    void resumeDue(Ticks now);
    size_t pending() const { return waiting_.size(); }

private:
    struct Waiting {
        std::coroutine_handle<> handle;
        Ticks resumeAt;
        Ref<const Component> owner;
        bool owned;
    };
    std::vector<Waiting> waiting_;
};

} // namespace engine
