/*
 * Drives a world's coroutines. Starting or awaiting a routine gives it a shared RoutineState,
 * lists it and runs it to its first wait, where the awaitable records on that state what it waits
 * for. Two resume passes later continue the states whose wait is over. A routine that ends or is
 * stopped is only marked and put in dead_; sweep destroys its frame once running_ is back at zero,
 * so no frame is freed while it is on the call stack.
 */
#include "engine/routines/Routine.h"

#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

namespace {
// Float seconds converted to ticks may land a hair after the frame that reaches
// them; a microsecond of slack keeps "wait 0.1 s" on the sixth frame at 60 fps.
constexpr Ticks kWaitSlack = kTicksPerSecond / 1'000'000;
} // namespace

// Staying suspended at the end keeps the frame alive, so the scheduler can still ask done() and
// read the stored error before destroying it.
std::suspend_always Routine::promise_type::final_suspend() noexcept {
    return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_)
            handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    // Never started: nobody else owns the frame.
    if (handle_)
        handle_.destroy();
}

// release() passes the child's frame to the scheduler, so this object's destructor no longer
// destroys it. A false result makes the parent continue without suspending.
bool Routine::await_suspend(Handle parent) {
    auto* ps = parent.promise().state;
    return ps->scheduler->startChild(ps, release());
}

bool RoutineHandle::running() const {
    // Once the state has been freed, lock() gives null, so a handle may outlive its routine.
    auto s = state_.lock();
    return s && !s->stopped && !s->done;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto* s = h.promise().state;
    s->scheduler->suspendOn(s, detail::Wait::Seconds,
                            s->scheduler->world().time().timeTicks() + secondsToTicks(seconds));
}

void WaitSecondsRealtime::await_suspend(Routine::Handle h) const {
    auto* s = h.promise().state;
    s->scheduler->suspendOn(s, detail::Wait::Realtime,
                            s->scheduler->world().time().unscaledTimeTicks() +
                                secondsToTicks(seconds));
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto* s = h.promise().state;
    s->scheduler->suspendOn(s, detail::Wait::NextFrame);
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
    auto* s = h.promise().state;
    s->scheduler->suspendOn(s, detail::Wait::EndOfFrame);
}

void WaitUntil::await_suspend(Routine::Handle h) {
    auto* s = h.promise().state;
    s->until = std::move(condition);
    s->scheduler->suspendOn(s, detail::Wait::Until);
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& r : routines_) {
        if (r && r->handle)
            r->handle.destroy();
        r->handle = {};
    }
}

RoutineHandle RoutineScheduler::start(Routine routine, Component* owner) {
    if (!routine.valid())
        return {};
    auto s = std::make_shared<detail::RoutineState>();
    s->handle = routine.release();
    s->scheduler = this;
    s->owner = owner;
    // Must be set before the first resume, because the awaitables reach the scheduler through the
    // promise's state.
    s->handle.promise().state = s.get();
    add(s);
    resume(s.get());
    return RoutineHandle(s);
}

void RoutineScheduler::add(const std::shared_ptr<detail::RoutineState>& s) {
    s->index = routines_.size();
    routines_.push_back(s);
    byOwner_[s->owner].push_back(s.get());
}

bool RoutineScheduler::startChild(detail::RoutineState* parent, Routine::Handle child) {
    auto s = std::make_shared<detail::RoutineState>();
    s->handle = child;
    s->scheduler = this;
    s->owner = parent->owner;
    s->parent = parent;
    s->handle.promise().state = s.get();
    parent->child = s;
    // The wait stays None during the child's first run. If the child ends there, finish then
    // leaves the parent alone, which is still inside its co_await, and the false result below
    // continues it instead.
    parent->wait = detail::Wait::None;
    add(s);
    resume(s.get());
    if (s->done) {
        parent->child.reset();
        return false; // the child ended without waiting: carry on at once
    }
    parent->wait = detail::Wait::Child;
    return true;
}

void RoutineScheduler::suspendOn(detail::RoutineState* s, detail::Wait wait, Ticks resumeAt) {
    s->wait = wait;
    s->resumeAt = resumeAt;
    // Lets resumeDue pass over the routine in the frame where its wait began, even for a wait of
    // zero seconds.
    s->suspendedFrame = world_.time().frameCount();
}

void RoutineScheduler::resume(detail::RoutineState* s) {
    if (s->stopped || s->done || !s->handle)
        return;
    s->wait = detail::Wait::None;
    // A counter and not a flag, since a running routine can start or resume another; the inner
    // calls must not sweep while the outer one is still running.
    ++running_;
    s->handle.resume();
    --running_;
    if (s->handle.done())
        finish(s);
    sweep();
}

void RoutineScheduler::finish(detail::RoutineState* s) {
    s->done = true;
    markDead(s);
    if (auto err = s->handle.promise().error) {
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& e) {
            world_.log().error(cat("A routine failed: ", e.what()));
        } catch (...) {
            world_.log().error("A routine failed with an unknown error");
        }
    }
    // Resuming the parent comes last, because the sweep inside that call may already free s.
    detail::RoutineState* parent = s->parent;
    if (parent && !parent->stopped && !parent->done && parent->wait == detail::Wait::Child) {
        parent->child.reset();
        resume(parent);
    }
}

// Walks down the chain of awaited children, so stopping a routine also stops the one it is waiting
// for, and so on.
void RoutineScheduler::markStopped(detail::RoutineState* s) {
    while (s && !s->stopped) {
        s->stopped = true;
        markDead(s);
        s = s->child.get();
    }
}

void RoutineScheduler::markDead(detail::RoutineState* s) {
    // A routine can be stopped and then also reach its end. Listing it just once keeps sweep from
    // counting its hole twice.
    if (s->listedDead || s->index >= routines_.size() || routines_[s->index].get() != s)
        return;
    s->listedDead = true;
    dead_.push_back(routines_[s->index]);
}

void RoutineScheduler::stop(const RoutineHandle& handle) {
    if (auto s = handle.state().lock())
        markStopped(s.get());
    sweep();
}

void RoutineScheduler::stopAll(Component* owner) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end())
        return;
    const auto owned = it->second;
    for (detail::RoutineState* r : owned)
        markStopped(r);
    sweep();
}

size_t RoutineScheduler::count(const Component* owner) const {
    auto live = [](const detail::RoutineState* r) { return r && !r->stopped && !r->done; };
    if (!owner)
        return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                 [&](const auto& r) { return live(r.get()); }));
    auto it = byOwner_.find(owner);
    return it == byOwner_.end()
               ? 0
               : static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(), live));
}

void RoutineScheduler::resumeDue() {
    const long frame = world_.time().frameCount();
    // Resumed routines may add to routines_ or cause it to be compacted, so the loop walks a copy.
    // The shared pointers keep the states alive, and routines started during the pass are not
    // visited.
    auto snapshot = routines_;
    for (auto& r : snapshot) {
        if (!r || r->stopped || r->done || frame <= r->suspendedFrame)
            continue;
        bool due = false;
        switch (r->wait) {
        case detail::Wait::NextFrame:
            due = true;
            break;
        case detail::Wait::Seconds:
            due = world_.time().timeTicks() >= r->resumeAt - kWaitSlack;
            break;
        case detail::Wait::Realtime:
            due = world_.time().unscaledTimeTicks() >= r->resumeAt - kWaitSlack;
            break;
        case detail::Wait::Until:
            due = !r->until || r->until();
            break;
        default:
            break;
        }
        if (due) {
            // Cleared before resuming, because the routine may store a new condition when it waits
            // again.
            r->until = nullptr;
            resume(r.get());
        }
    }
}

void RoutineScheduler::resumeEndOfFrame() {
    // Collected first, so a routine that awaits the end of the frame again while being resumed
    // does not run twice in this pass.
    std::vector<std::shared_ptr<detail::RoutineState>> due;
    for (auto& r : routines_)
        if (r && !r->stopped && !r->done && r->wait == detail::Wait::EndOfFrame)
            due.push_back(r);
    for (auto& r : due)
        resume(r.get());
}

void RoutineScheduler::sweep() {
    if (running_ > 0 || dead_.empty())
        return;
    // The list is moved out because destroying a frame runs destructors, which may stop other
    // routines and add to dead_.
    auto dead = std::move(dead_);
    dead_.clear();
    for (auto& r : dead) {
        routines_[r->index] = nullptr;
        ++holes_;
        auto it = byOwner_.find(r->owner);
        if (it != byOwner_.end()) {
            std::erase(it->second, r.get());
            if (it->second.empty())
                byOwner_.erase(it);
        }
    }
    // With 10 slots, 5 holes are left alone and 6 close the list up. Order is kept, and each index
    // is rewritten because markDead and sweep find entries by it.
    if (holes_ * 2 > routines_.size()) {
        size_t n = 0;
        for (auto& r : routines_)
            if (r) {
                r->index = n;
                routines_[n++] = std::move(r);
            }
        routines_.resize(n);
        holes_ = 0;
    }
    // Raised so that a sweep called from a destructor below returns at once.
    ++running_;
    for (auto& r : dead) {
        if (r->handle)
            r->handle.destroy();
        r->handle = {};
        r->owner = nullptr;
        r->child.reset();
    }
    --running_;
}

} // namespace engine
