/*
 * Parks suspended coroutines in a queue and resumes them once their time has come. Awaiting a
 * Delay hands the coroutine, its due tick and its owner to the world's AsyncQueue, and resumeDue
 * later resumes or destroys it. The queue owns the frames it holds; a task that runs to its end
 * frees its own frame.
 */
#include "engine/routines/Async.h"

#include "engine/scene/World.h"

#include <algorithm>
#include <cstdio>

namespace engine {

Delay::Delay(const Component& o, float s) : world(o.world()), seconds(s), owner(&o) {}

void Async::promise_type::unhandled_exception() noexcept {
    std::string what;
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "an unknown error";
    }
    const Component* c = owner.get();
    std::string line = c ? cat("An async task of '", c->name(), "' failed: ", what)
                         : cat("An async task failed: ", what);
    if (world)
        world->log().error(line);
    else // failed before its first wait, with no world named: nowhere else to say it
        std::fprintf(stderr, "%s\n", line.c_str());
}

void Delay::await_suspend(std::coroutine_handle<Async::promise_type> h) const {
    auto& p = h.promise();
    if (!p.world)
        p.world = &world;
    // The promise keeps the owner, so a later Delay that names only a world is still owned by that
    // component.
    if (owner) {
        p.owner = owner;
        p.owned = true;
    }
    world.asyncTasks().schedule(h, world.time().unscaledTimeTicks() + secondsToTicks(seconds),
                                p.owner, p.owned);
}

void Delay::await_suspend(std::coroutine_handle<> h) const {
    world.asyncTasks().schedule(h, world.time().unscaledTimeTicks() + secondsToTicks(seconds));
}

AsyncQueue::~AsyncQueue() {
    for (auto& w : waiting_)
        w.handle.destroy();
}

void AsyncQueue::schedule(std::coroutine_handle<> h, Ticks resumeAt, Ref<const Component> owner,
                          bool owned) {
    waiting_.push_back({h, resumeAt, std::move(owner), owned});
}

void AsyncQueue::resumeDue(Ticks now) {
    const Ticks limit = now + kTicksPerSecond / 1'000'000;
    // Due tasks leave the queue before any is resumed, because a resumed task may schedule another
    // wait and change waiting_. The stable partition keeps both groups in scheduling order.
    auto firstDue = std::stable_partition(waiting_.begin(), waiting_.end(),
                                          [&](const Waiting& w) { return w.resumeAt > limit; });
    if (firstDue == waiting_.end())
        return;
    std::vector<Waiting> due(std::make_move_iterator(firstDue),
                             std::make_move_iterator(waiting_.end()));
    waiting_.erase(firstDue, waiting_.end());
    for (auto& w : due) {
        const Component* owner = w.owner.get();
        // The owned flag tells a task whose owner has gone from one that never had an owner.
        if (w.owned && (!owner || owner->isDestroyed())) {
            w.handle.destroy();
            continue;
        }
        w.handle.resume();
    }
}

} // namespace engine
