/*
 * Runs coroutines through the world's frame loop and checks on which frame they resume and what
 * ends them. A Routine is started on a component and is stopped with it, while an Async task
 * starts when it is called and is tied to the world or to a component by the Delay it awaits. The
 * bodies write to the journal j or set a flag; the tests step a known number of frames and
 * compare. At 60 frames per second each wait comes down to a frame count.
 */
#include "tests/support/TestWorld.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Host : Component {};

class Routines : public test::TestWorld {
protected:
    // The base class, and so the world, is built before this member, which lets the initializer
    // use it.
    Host* host = world.createObject("host")->addComponent<Host>();
    std::vector<std::string> j;
};

TEST_F(Routines, RunsAtOnceToFirstAwaitThenResumesAfterWaits) {
    // The lambda is kept in a named variable because a coroutine reaches its captures through the
    // closure object. A temporary closure would be gone by the time the body resumes.
    auto r = [&]() -> Routine {
        j.push_back("begin");
        co_await NextFrame();
        j.push_back("frame " + std::to_string(world.time().frameCount()));
        co_await WaitSeconds(1.0f);
        j.push_back("second " + std::to_string(world.time().frameCount()));
    };
    // startRoutine runs the body up to its first co_await before it returns, so "begin" is there
    // without a step.
    host->startRoutine(r());
    EXPECT_EQ(j, (std::vector<std::string>{"begin"}));
    world.step();
    EXPECT_EQ(j.back(), "frame 1");
    world.stepFrames(60);
    // 60 frames of 1/60 s after frame 1 make exactly one second: frame 61, not 62.
    EXPECT_EQ(j.back(), "second 61");
}

TEST_F(Routines, FractionalWaitsResumeOnTheFrameThatReachesThem) {
    float resumedAt = -1;
    auto r = [&]() -> Routine {
        co_await WaitSeconds(0.1f);
        resumedAt = world.time().time();
    };
    host->startRoutine(r());
    // Six frames of 1/60 s make 0.1 s, so the sixth frame has to count as reaching the wait in
    // spite of rounding.
    world.stepFrames(6);
    EXPECT_NEAR(resumedAt, 0.1f, 1e-6f);
}

TEST_F(Routines, EndOfFrameRunsAfterLateUpdateOfTheSameFrame) {
    struct Late : Component {
        std::vector<std::string>* j = nullptr;
        void lateUpdate() override { j->push_back("late"); }
    };
    world.createObject("l")->addComponent<Late>()->j = &j;
    // This frame and the clear drop an earlier "late", so the journal holds just the frame under
    // test.
    world.step();
    j.clear();
    auto r = [&]() -> Routine {
        co_await EndOfFrame();
        j.push_back("eof");
    };
    host->startRoutine(r());
    world.step();
    EXPECT_EQ(j, (std::vector<std::string>{"late", "eof"}));
}

TEST_F(Routines, AwaitingARoutineResumesWhenItEnds) {
    auto child = [&]() -> Routine {
        j.push_back("child");
        co_await WaitSeconds(0.5f);
        j.push_back("child done");
    };
    auto parent = [&]() -> Routine {
        // The child runs at once up to its own wait. The parent resumes in the same step in which
        // the child ends, so half a second is enough for all three entries.
        co_await child();
        j.push_back("parent after");
    };
    host->startRoutine(parent());
    world.stepSeconds(0.5);
    EXPECT_EQ(j, (std::vector<std::string>{"child", "child done", "parent after"}));
}

TEST_F(Routines, ARoutineMayStopAllRoutinesOfItsComponentFromInside) {
    auto sibling = [&]() -> Routine {
        for (;;) {
            co_await NextFrame();
            j.push_back("sibling");
        }
    };
    auto stopper = [&]() -> Routine {
        co_await NextFrame();
        // The stop does not cut off the body that is running: it goes on to its next co_await and
        // is not resumed after that.
        host->stopAllRoutines();
        j.push_back("after stop, same resume");
        co_await NextFrame();
        j.push_back("never");
    };
    // The stopper is started first and so resumes first on the next frame, which ends the sibling
    // before it can write anything.
    host->startRoutine(stopper());
    host->startRoutine(sibling());
    world.stepFrames(3);
    EXPECT_EQ(j, (std::vector<std::string>{"after stop, same resume"}));
    EXPECT_EQ(host->routineCount(), 0u);
}

TEST_F(Routines, StopOneByHandleAndStopOnDeactivateButNotOnDisable) {
    int ticks = 0;
    auto counter = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    };
    RoutineHandle h = host->startRoutine(counter());
    EXPECT_TRUE(h.running());
    host->setEnabled(false);
    world.stepFrames(2);
    // One tick comes from the start and two from the frames, as a disabled component still runs
    // its routines.
    EXPECT_EQ(ticks, 3);
    host->stopRoutine(h);
    EXPECT_FALSE(h.running());
    world.step();
    EXPECT_EQ(ticks, 3);
    host->setEnabled(true);
    // Starting again ticks at once, from 3 to 4. Deactivating the object then ends the routine, so
    // two more frames add nothing.
    host->startRoutine(counter());
    host->object().setActive(false);
    world.stepFrames(2);
    EXPECT_EQ(ticks, 4);
}

TEST_F(Routines, DestroyedOwnerEndsItsRoutines) {
    bool ran = false;
    auto r = [&]() -> Routine {
        co_await WaitSeconds(0.1f);
        ran = true;
    };
    host->startRoutine(r());
    // destroy() takes effect at the end of the next frame, well before the 0.1 s wait is over.
    world.destroy(&host->object());
    world.stepSeconds(0.5);
    EXPECT_FALSE(ran);
}

TEST_F(Routines, AFailingRoutineIsLoggedAndEnds) {
    auto r = []() -> Routine {
        co_await NextFrame();
        // Thrown after the first await, this comes up while the world is stepping. It must end in
        // the log and not leave stepFrames.
        throw std::runtime_error("boom");
    };
    host->startRoutine(r());
    world.stepFrames(2);
    EXPECT_TRUE(log.containsError("boom"));
}

TEST_F(Routines, AsyncDelayResumesInsideTheFrameLoopAndIgnoresStopAll) {
    bool done = false;
    auto task = [&](World& w) -> Async {
        co_await Delay(w, 1.0f);
        done = true;
    };
    // The call itself starts the task. Its Delay is bound to the world, so stopping the routines
    // of host does not touch it.
    task(world);
    host->stopAllRoutines();
    // After 59 frames the clock is one frame short of a second; the 60th completes it.
    world.stepFrames(59);
    EXPECT_FALSE(done);
    world.step();
    EXPECT_TRUE(done);
}

TEST_F(Routines, ScaledTimeStretchesWaits) {
    world.time().setTimeScale(0.5f);
    bool done = false;
    auto r = [&]() -> Routine {
        co_await WaitSeconds(1.0f);
        done = true;
    };
    host->startRoutine(r());
    // At half speed a frame adds 1/120 s of scaled time, so a wait of one second takes 120 frames.
    world.stepFrames(119);
    EXPECT_FALSE(done);
    world.step();
    EXPECT_TRUE(done);
}

// A task that waits on a component's Delay belongs to the component.
struct Mover : Component {
    std::vector<std::string>* journal = nullptr;
    Async move(float seconds, bool fail) {
        journal->push_back("moving");
        // Giving the component to Delay makes it the owner of the task. If it is destroyed during
        // the wait the rest of the body does not run, so the members used below still exist
        // whenever it does.
        co_await Delay(*this, seconds);
        if (fail)
            throw std::runtime_error("blocked");
        journal->push_back("moved");
    }
};

TEST_F(Routines, AsyncOfAComponentIsDroppedWhenItGoesAndFailsIntoTheWorldLog) {
    auto* kept = world.createObject("kept")->addComponent<Mover>();
    auto* gone = world.createObject("gone")->addComponent<Mover>();
    kept->journal = gone->journal = &j;
    kept->move(0.5f, false);
    gone->move(0.5f, false);
    kept->move(0.5f, true);
    // Three tasks have written "moving". This drops the second, the third throws after its wait,
    // and so a single "moved" follows.
    world.destroy(&gone->object());
    world.stepSeconds(1.0);
    EXPECT_EQ(j, (std::vector<std::string>{"moving", "moving", "moving", "moved"}));
    // Dropped and failed tasks must leave the list as well as finished ones.
    EXPECT_EQ(world.asyncTasks().pending(), 0u);
    // The message names the owner's object; for a task bound to the world, as below, there is no
    // name.
    EXPECT_TRUE(log.containsError("An async task of 'kept' failed: blocked"));
    // A task given the world reports there too.
    auto task = [](World& w) -> Async {
        co_await Delay(w, 0.1f);
        throw std::runtime_error("free task");
    };
    task(world);
    world.stepSeconds(0.2);
    EXPECT_TRUE(log.containsError("An async task failed: free task"));
}

} // namespace

namespace {

// Waits computed from bad numbers: NaN resumes on the next frame like zero, an
// infinite wait never resumes and never overflows the clock.
TEST_F(Routines, NonFiniteWaitsNeitherOverflowNorResumeEarly) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    bool afterNaN = false, afterInfinity = false;
    auto a = [&]() -> Routine {
        co_await WaitSeconds(nan);
        afterNaN = true;
    };
    auto b = [&]() -> Routine {
        co_await WaitSeconds(inf);
        afterInfinity = true;
    };
    host->startRoutine(a());
    host->startRoutine(b());
    world.stepFrames(2);
    EXPECT_TRUE(afterNaN);
    advance(100);
    EXPECT_FALSE(afterInfinity);
    // Negative infinity gives the same tick count as minus ten billion seconds, so the conversion
    // stops at a lower limit.
    EXPECT_EQ(secondsToTicks(-std::numeric_limits<double>::infinity()), secondsToTicks(-1e10));
}

} // namespace
