/*
 * Steps the typewriter component through a test world and checks what its label shows, when its
 * callbacks run and when `done` turns true. On enable the component moves the label's text into
 * `defaultText` and blanks the label; typing then puts it back bit by bit. The tests read the
 * label between frames and take times from the world's virtual clock, so the expected durations
 * follow from the 60 fps step and not from the speed of the machine.
 */
#include "speech/effects/UITextTypeWriter.h"
#include "speech/effects/UITextTypeWriterEffectController.h"
#include "tests/support/TestWorld.h"

#include <string>
#include <vector>

using namespace game;

namespace {

class TypeWriter : public test::TestWorld {
protected:
    // Borrowed pointers to two components of the same object; nothing here deletes them.
    struct Writer {
        engine::Text* label;
        UITextTypeWriter* writer;
    };
    // A label with `text` and its typewriter, wired before they are enabled.
    Writer make(const std::string& name, const std::string& text,
                const std::function<void(UITextTypeWriter&)>& configure = {}) {
        world.beginBatch();
        engine::SceneObject* o = world.createObject(name);
        auto* label = o->addComponent<engine::Text>();
        label->text = text;
        auto* w = o->addComponent<UITextTypeWriter>();
        w->txt_text = label;
        // Runs inside the batch, so a `startOnEnable` or `doOnce` set here already counts the
        // first time the writer is enabled.
        if (configure)
            configure(*w);
        world.endBatch();
        return {label, w};
    }
    double now() { return world.time().timeAsDouble(); }
};

} // namespace

TEST_F(TypeWriter, TakesTheTextOnEnableAndTypesItWithItsTiming) {
    auto [label, w] = make("intro", "0123456789");
    EXPECT_EQ(label->text, "");
    EXPECT_EQ(w->defaultText, "0123456789");
    EXPECT_EQ(w->object().tag(), "UITextTypeWriter");
    EXPECT_TRUE(log.contains("init => Ui text Writer intro"));

    auto [nextLabel, next] = make("next", "suite");
    // The values of -1 make a missing callback show: if neither ran, `ended - started` would be 0
    // and fail the lower bound below.
    double started = -1, ended = -1;
    long endFrame = -1, nextFrame = -1;
    w->onStart.add([&] { started = now(); });
    w->onEnd.add([&] {
        ended = now();
        endFrame = world.time().frameCount();
        EXPECT_FALSE(w->done); // done comes after the chain
    });
    w->nextText = next;
    next->onStart.add([&] { nextFrame = world.time().frameCount(); });

    std::vector<std::string> shown;
    frames(1);
    w->StartTyping();
    EXPECT_EQ(label->text, "0"); // the first unit at once
    // The frame limit ends the loop if typing gets stuck, so the test fails instead of hanging.
    while (!w->done && world.time().frameCount() < 200) {
        if (shown.empty() || shown.back() != label->text)
            shown.push_back(label->text);
        frames(1);
    }
    EXPECT_TRUE(w->done);
    EXPECT_EQ(label->text, "0123456789");
    // One entry for each prefix, from "0" to the full text. The loop still sees the last one
    // because a wait follows the tenth character too, before `done` is set; that is also why ten
    // waits of 0.02 s make the 0.2 s below.
    EXPECT_EQ(shown.size(), 10u);
    EXPECT_GE(ended - started, 0.2 - 1e-9);
    // Each 0.02 s wait ends on the first frame after it: two frames at 60 fps.
    EXPECT_LE(ended - started, 10 * 2.0 / 60 + 1e-9);
    EXPECT_EQ(nextFrame, endFrame); // the chain starts in the same frame
    EXPECT_EQ(nextLabel->text, "s");
}

TEST_F(TypeWriter, EmptyTextStartsAndEndsAtOnce) {
    auto [label, w] = make("empty", "");
    std::vector<std::string> calls;
    w->onStart.add([&] { calls.push_back("start"); });
    w->onEnd.add([&] { calls.push_back("end"); });
    w->StartTyping();
    // No frame has been stepped: both callbacks ran, in this order, inside StartTyping itself.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "end"}));
    EXPECT_TRUE(w->done);
}

TEST_F(TypeWriter, DoneWithDoOnceNeitherTakesItsTextAgainNorTypes) {
    auto [label, w] = make("once", "abc", [](UITextTypeWriter& w) {
        w.doOnce = true;
        w.startOnEnable = true;
    });
    // Three characters need about six frames, or 0.1 s, so half a second is ample.
    advance(0.5);
    ASSERT_TRUE(w->done);
    int starts = 0;
    // Added after the first run, so only later starts are counted.
    w->onStart.add([&] { ++starts; });
    w->object().setActive(false);
    // Drops the line logged by the first enable, which would otherwise satisfy the search below.
    log.clear();
    w->object().setActive(true);
    EXPECT_EQ(label->text, "abc");
    EXPECT_FALSE(log.contains("init => Ui text Writer"));
    w->StartTyping();
    advance(0.5);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(label->text, "abc");

    // A controller marking the group not done lets it type again.
    auto* controller =
        world.createObject("group")->addComponent<UITextTypeWriterEffectController>();
    controller->list.emplace_back(w);
    controller->SetAllDone(false);
    w->StartTyping();
    // The start is counted without stepping a frame, so typing is under way when SetAllDone(true)
    // then marks it done.
    EXPECT_EQ(starts, 1);
    controller->SetAllDone(true);
    EXPECT_TRUE(w->done);
}

TEST_F(TypeWriter, DisablingMidwayShowsTheWholeText) {
    auto [label, w] = make("mid", "Bonjour", [](UITextTypeWriter& w) { w.startOnEnable = true; });
    // Seven characters take at least 0.14 s and five frames last about 0.083 s, so the label holds
    // only part of the word.
    frames(5);
    EXPECT_NE(label->text, "Bonjour");
    EXPECT_FALSE(label->text.empty());
    w->setEnabled(false);
    EXPECT_EQ(label->text, "Bonjour");
    frames(30);
    EXPECT_EQ(label->text, "Bonjour"); // typing stopped with it
    EXPECT_FALSE(w->done);
    // Enabled again: it takes the whole text afresh and types from the start.
    w->setEnabled(true);
    EXPECT_EQ(w->defaultText, "Bonjour");
    EXPECT_EQ(label->text, "B");
}

TEST_F(TypeWriter, InitDuringTypingKeepsTheFullText) {
    auto [label, w] = make("init", "Salut", [](UITextTypeWriter& w) { w.startOnEnable = true; });
    // About 0.067 s of the 0.1 s that five characters need: the label holds a prefix, which Init
    // must not take for the full text.
    frames(4);
    w->Init();
    EXPECT_EQ(w->defaultText, "Salut");
    advance(1);
    EXPECT_EQ(label->text, "Salut");
    // A new text written into the label is taken by the next Init.
    label->text = "Nouveau";
    w->Init();
    EXPECT_EQ(w->defaultText, "Nouveau");
    EXPECT_EQ(label->text, "");
}

TEST_F(TypeWriter, CharactersAreWholeCodePointsTimedBySixteenBitUnits) {
    auto [label, w] = make("utf8", "été😀", [](UITextTypeWriter& w) { w.timeBetweenChars = 0.1f; });
    double started = 0, ended = 0;
    w->onStart.add([&] { started = now(); });
    w->onEnd.add([&] { ended = now(); });
    std::vector<std::string> shown;
    w->StartTyping();
    while (!w->done && world.time().frameCount() < 200) {
        if (shown.empty() || shown.back() != label->text)
            shown.push_back(label->text);
        frames(1);
    }
    // Each step adds a whole character, though "é" takes two bytes in UTF-8 and the emoji four;
    // cutting between bytes would leave invalid text in the label.
    EXPECT_EQ(shown, (std::vector<std::string>{"é", "ét", "été", "été😀"}));
    // The emoji is a surrogate pair and counts twice: 1 + 1 + 1 + 2 = 5 units of 0.1 s. The
    // tolerance leaves room for rounding.
    EXPECT_GE(ended - started, 0.5 - 1e-6); // five 16-bit units
}
