/*
 * Checks how a speech advances and what text it shows, using the shared speech world. The step
 * tests first use the manager alone, whose list position wraps at both ends, then a whole scene in
 * which a graph's triggers lead to its exit state, the exit moves the manager on and the sequencer
 * hands the new step to the animator. Automatic speeches take the other way in, through a variable
 * that the sequencer follows. The text tests need no scene: they set a raw text and a list of
 * variables, then read the spliced result. The aliases name the same fixture class, so they only
 * group the tests.
 */
#include "engine/content/Registry.h"
#include "tests/speech/SpeechFixture.h"

#include <cmath>

using namespace engine;
using namespace game;

namespace {

// ---- the step list ---------------------------------------------------------

using StepList = test::SpeechWorld;

// The asset is filled before it is enabled, so the checks straight after creation show what
// enabling does: it picks the first step of the list and clears the button text and state left
// from earlier.
TEST_F(StepList, WalksForwardAndBackWithWrapAround) {
    auto* a = make<AnimatorController>("a");
    auto* b = make<AnimatorController>("b");
    auto* c = make<AnimatorController>("c");
    auto* g = asset<SpeechGlobalManager>("steps", [&](SpeechGlobalManager& m) {
        m.SpeechStepList = {a, b, c};
        m.speechButtonNextStepText = "stale";
        m.speechButtonNextStepState = show;
    });
    EXPECT_EQ(g->currentSpeechStep, a);
    EXPECT_TRUE(g->speechButtonNextStepText.empty());
    EXPECT_EQ(g->speechButtonNextStepState, nullptr);
    struct Move {
        bool next;
        AnimatorController* then;
    };
    // From a, three moves forward give b, c and a again, (2 + 1) mod 3 = 0. The moves back then
    // start from a and wrap the other way to c, so both ends of the list are crossed.
    for (Move m : {Move{true, b}, {true, c}, {true, a}, {false, c}, {false, b}, {false, a}}) {
        m.next ? g->NextSpeech() : g->PreviousSpeech();
        EXPECT_EQ(g->currentSpeechStep, m.then);
    }
    // A current step not in the list counts as index -1.
    g->currentSpeechStep = make<AnimatorController>("elsewhere");
    // (-1 + 1) mod 3 = 0, so an unknown step leads to the start of the list.
    g->NextSpeech();
    EXPECT_EQ(g->currentSpeechStep, a);
    g->currentSpeechStep = nullptr;
    g->PreviousSpeech(); // (-1 - 1) mod 3 = 1
    EXPECT_EQ(g->currentSpeechStep, b);
}

TEST_F(StepList, AListOfOneStaysAndAnEmptyListIsAnAuthoringError) {
    auto* only = speech("only", "Bonjour");
    build({only});
    animator->setController(only);
    // At 60 frames a second this is a third of a second: past the 0.1 s avatar state and inside
    // the 0.5 s text state.
    frames(20);
    ASSERT_EQ(stateName(), "Say");
    // With one entry, (0 + 1) mod 1 = 0 picks the same step again. The graph must restart all the
    // same, which is why the state is read before another frame runs.
    sequencer->NextSpeech();
    EXPECT_EQ(global->currentSpeechStep, only);
    EXPECT_EQ(stateName(), "Avatar"); // restarted
    frames(20);
    sequencer->PreviousSpeech();
    EXPECT_EQ(global->currentSpeechStep, only);
    EXPECT_EQ(stateName(), "Avatar");

    auto* empty = asset<SpeechGlobalManager>("empty");
    EXPECT_TRUE(log.containsError("SpeechGlobalManager 'empty': SpeechStepList is empty"));
    EXPECT_EQ(empty->currentSpeechStep, nullptr);
    // Moving through an empty list leaves the step null; the size must not reach the modulo, where
    // a zero divisor is undefined.
    empty->NextSpeech();
    empty->PreviousSpeech();
    EXPECT_EQ(empty->currentSpeechStep, nullptr);
}

// ---- playing steps and automatic speeches ------------------------------------

using Sequencer = test::SpeechWorld;

TEST_F(Sequencer, AGraphReachingItsExitHandsOverToTheNextStep) {
    auto* first = speech("first", "Un");
    auto* second = speech("second", "Deux");
    build({first, second});
    // build() sets no graph on this animator, so the test starts the current step itself.
    animator->setController(global->currentSpeechStep);
    // Two thirds of a second outlasts both timed states, 0.1 + 0.5 s, yet the graph is still in
    // Say: that state is left by the trigger, not by time.
    frames(40);
    ASSERT_EQ(stateName(), "Say");
    sequencer->NextState();
    frames(1);
    EXPECT_EQ(stateName(), "Button");
    sequencer->NextState();
    frames(1); // Exit entered: the sequencer gives the animator the next step
    EXPECT_EQ(global->currentSpeechStep, second);
    EXPECT_EQ(graphName(), "second");
    EXPECT_EQ(stateName(), "Avatar");
    frames(1);
    EXPECT_EQ(stateName(), "Avatar");
    EXPECT_EQ(animator->findHook<SpeechAvatarBehavior>()->avatar, smile);

    // An automatic speech leaves the current step alone; its exit moves past it.
    auto* info = speech("info", "Info");
    // The graph changes within SetValue, before any frame. The interrupted second step is not
    // resumed afterwards: the exit moves on from index 1, and (1 + 1) mod 2 = 0 gives the first
    // step.
    autoSpeech->SetValue(info);
    EXPECT_EQ(graphName(), "info");
    EXPECT_EQ(global->currentSpeechStep, second);
    frames(20);
    sequencer->NextState();
    frames(1);
    sequencer->NextState();
    frames(1);
    EXPECT_EQ(global->currentSpeechStep, first);
    EXPECT_EQ(graphName(), "first");
}

// Setting the variable to the value it already holds must still notify, or the same information
// could not be shown twice in a row. Each restart is visible at once as a return from Say to
// Avatar.
TEST_F(Sequencer, EverySetOfTheAutomaticSpeechRestartsIt) {
    auto* step = speech("step", "Un");
    auto* info = speech("info", "Info");
    build({step});
    autoSpeech->SetValue(info);
    frames(20);
    ASSERT_EQ(stateName(), "Say");
    autoSpeech->SetValue(info);
    EXPECT_EQ(stateName(), "Avatar");
    frames(20);
    ASSERT_EQ(stateName(), "Say");
    autoSpeech->SetValue(info);
    EXPECT_EQ(stateName(), "Avatar");

    // No information speech: the animator stops playing a graph.
    global->ShowAITargetInfoSpeech();
    EXPECT_EQ(autoSpeech->Value(), nullptr);
    EXPECT_FALSE(animator->isPlaying());
    EXPECT_EQ(graphName(), "(none)");
    // The call passes this field on through the automatic speech variable, so null above took the
    // graph away and a graph here starts playing.
    global->currentAITargetInfoAnimatorController = info;
    global->ShowAITargetInfoSpeech();
    EXPECT_EQ(graphName(), "info");

    // Disabled, the sequencer follows nothing.
    sequencer->setEnabled(false);
    // Both ways in are tried, the variable and the step exit event; neither may change the graph
    // while the subscriptions are off.
    autoSpeech->SetValue(step);
    EXPECT_EQ(graphName(), "info");
    stepExit->Raise();
    EXPECT_EQ(graphName(), "info");
}

TEST_F(Sequencer, SkipJumpsOnlyFromInsideTheBounds) {
    auto* step = speech("step", "Un texte");
    build({step});
    animator->setController(step);
    frames(10);
    ASSERT_EQ(stateName(), "Say");
    struct Case {
        float at;
        float after;
    };
    // The bounds 0.01 and 0.99999 are exclusive: 0.01 stays while 0.011 jumps, and 0.99998 jumps
    // while 0.99999 stays. A time past the end, such as 1.5, must not be pulled back.
    for (Case c : {Case{0.0f, 0.0f},
                   {0.01f, 0.01f},
                   {0.99999f, 0.99999f},
                   {1.5f, 1.5f},
                   {0.011f, 0.99999f},
                   {0.5f, 0.99999f},
                   {0.99998f, 0.99999f}}) {
        animator->replay(c.at);
        sequencer->SkipSpeechState();
        EXPECT_FLOAT_EQ(animator->normalizedTime(), c.after) << "from " << c.at;
    }
    // The jump is a replay: the text then shows whole at the next frame.
    animator->replay(0.5f);
    sequencer->SkipSpeechState();
    frames(2);
    EXPECT_EQ(typed->text, "Un texte");
    sequencer->myAnimatorExtend = nullptr;
    animator->replay(0.5f);
    sequencer->SkipSpeechState();
    EXPECT_TRUE(log.containsError("SpeechGlobalController 'Speech': myAnimatorExtend is unset"));
}

// ---- texts with live values -------------------------------------------------

using SpeechText = test::SpeechWorld;

TEST_F(SpeechText, SplicesTheLiveValuesAtEachSeparator) {
    auto* x = make<StringVariable>("x");
    auto* y = make<StringVariable>("y");
    x->Value("x");
    y->Value("y");
    struct Case {
        const char* raw;
        std::vector<StringVariable*> values;
        const char* want;
    };
    // Each separator takes the next entry in order, so "a##b" with x and y gives "axyb". Spare
    // entries are no error, as the error count at the end of the test confirms.
    const Case cases[] = {
        {"Pas de valeur.", {x}, "Pas de valeur."},
        {"#", {x}, "x"},
        {"a##b", {x, y}, "axyb"},
        {"#a", {x}, "xa"},
        {"a#", {x, y}, "ax"}, // entries after the last separator are ignored
        {"", {}, ""},
        {"é#è", {x}, "éxè"},
    };
    // One variable serves all the cases, so a result kept from an earlier text or list would show
    // up here.
    auto* t = make<SpeechTextVariable>("t");
    for (const Case& c : cases) {
        t->value = c.raw;
        t->stringsToConcatenateList = c.values;
        EXPECT_EQ(t->ParseWithDinamycStrings(), c.want) << c.raw;
    }
    auto* room = make<StringVariable>("room");
    auto* colour = make<StringVariable>("colour");
    room->Value("B");
    colour->Value("red");
    t->value = "Room #, colour #.";
    t->stringsToConcatenateList = {room, colour};
    EXPECT_EQ(t->Value(), "Room B, colour red.");
    colour->Value("blue"); // never cached
    EXPECT_EQ(t->Value(), "Room B, colour blue.");
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(SpeechText, OtherSeparatorsAndSixteenBitUnits) {
    auto* v = make<StringVariable>("v");
    v->Value("\xF0\x9F\x98\x80"); // U+1F600, two 16-bit units
    auto* t = make<SpeechTextVariable>("t");
    t->separatorChar = u'\u00A7'; // §
    // The letter after the escape must not be a hex digit, or the compiler would read it as part
    // of the escape. With § as the separator, the final # is ordinary text.
    t->value = "a\xC2\xA7z#";
    t->stringsToConcatenateList = {v};
    EXPECT_EQ(t->ParseWithDinamycStrings(), "a\xF0\x9F\x98\x80z#");
    // One unit for a, two for the emoji, one for z and one for # make 5. The § takes two bytes in
    // UTF-8 but is a single 16-bit unit, so it can be compared with separatorChar.
    EXPECT_EQ(t->parsed16().size(), 5u);
}

TEST_F(SpeechText, MissingValuesAreReportedOnceAndLeftInTheText) {
    auto* x = make<StringVariable>("x");
    x->Value("x");
    auto* t = make<SpeechTextVariable>("greeting");
    t->value = "#-#-#";
    t->stringsToConcatenateList = {x, nullptr};
    // The first separator takes x, the second meets the null entry and the third has no entry; the
    // last two stay as they are. Reading twice logs a single error.
    EXPECT_EQ(t->Value(), "x-#-#");
    EXPECT_EQ(t->Value(), "x-#-#");
    EXPECT_EQ(log.errorCount(), 1u);
    EXPECT_TRUE(
        log.containsError("SpeechTextVariable 'greeting': the text has 3 separators but 2"));
    // Here the counts agree, two separators and two entries, so it is the null entry alone that is
    // reported.
    t->value = "#+#";
    t->Value();
    EXPECT_EQ(log.errorCount(), 2u); // a new text is reported again
}

// Reading through Value() gives the spliced text, so the checks look at the raw field instead.
TEST_F(SpeechText, WritingValueIsSilentAndSetValueNotifies) {
    auto* t = make<SpeechTextVariable>("t");
    int notices = 0;
    t->onChange.add([&] { ++notices; });
    t->Value("raw #");
    EXPECT_EQ(t->value, "raw #");
    EXPECT_EQ(notices, 0);
    t->SetValue("debrief");
    EXPECT_EQ(t->value, "debrief");
    EXPECT_EQ(notices, 1);

    // Wired lists reach both writes by name, as they do on the other variables.
    const auto call = [&](const char* op, std::string arg) {
        const auto* type = content::Registry::instance().find("SpeechTextVariable");
        EXPECT_NE(type, nullptr);
        // EXPECT_NE does not stop the lambda, and ASSERT_NE cannot be used where a value is
        // returned, so the null type needs its own way out.
        if (!type)
            return false;
        const content::Arg args[] = {std::move(arg)};
        for (auto& [o, self] : content::Registry::instance().ops(*type, op, t))
            if (o->call(self, args))
                return true;
        return false;
    };
    EXPECT_TRUE(call("Value", "plain #"));
    EXPECT_EQ(t->value, "plain #");
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(call("SetValue", "wired"));
    EXPECT_EQ(t->value, "wired");
    EXPECT_EQ(notices, 2);
}

} // namespace
