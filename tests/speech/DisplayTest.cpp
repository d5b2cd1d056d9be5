/*
 * Checks what a speech panel shows, at two levels. Some tests fill the channel's fields
 * themselves, then set the progress or call the panel's enter and exit methods, with no graph
 * running; others hand the animator a graph and count frames while its states do that work. The
 * channel is the meeting point in both cases: it carries the text, the flags and the avatar that
 * the panel reads. A panel test calls build before it touches the channel or the widgets. The
 * remaining tests cover the text measures, speeches started by a counter, and the errors for unset
 * fields.
 */
#include "speech/SpeechGameInteraction.h"
#include "speech/Utf16.h"
#include "tests/speech/SpeechFixture.h"

#include <cmath>

using namespace engine;
using namespace game;

namespace {

using Panel = test::SpeechWorld;

// 40 units: "0123456789" four times.
const std::string kForty = "0123456789012345678901234567890123456789";

TEST_F(Panel, TypesTheTextWithTheProgressClamped) {
    build({speech("s", "x")});
    channel->speechText = text("forty", kForty);
    struct Case {
        float progress;
        size_t shown;
    };
    // The progress is held to 0..1 and multiplied by the length: 1.3 gives all 40 units, -0.1
    // gives none, and 0.026 gives 1.04, hence one unit.
    for (Case c : {Case{0.5f, 20}, {1.3f, 40}, {-0.1f, 0}, {0.0f, 0}, {1.0f, 40}, {0.026f, 1}}) {
        progress->SetValue(c.progress);
        EXPECT_EQ(typed->text, kForty.substr(0, c.shown)) << "at " << c.progress;
    }
    // Built afresh on each call: a live value that changed shows at the next update.
    auto* name = make<StringVariable>("name");
    name->Value("Ada");
    channel->speechText = text("hello", "Bonjour #!");
    channel->speechText->stringsToConcatenateList = {name};
    progress->SetValue(1);
    EXPECT_EQ(typed->text, "Bonjour Ada!");
    name->Value("Grace");
    // The progress is already 1. Setting it again must still send the notice, because that is what
    // rebuilds the text with the new name.
    progress->SetValue(1);
    EXPECT_EQ(typed->text, "Bonjour Grace!");
}

// Counting bytes would give 7 for this text and shift each cut. With 4 units, 0.25 ends after unit
// 1, 0.5 after unit 2 in the middle of the pair, and 0.75 after unit 3 with the pair complete.
TEST_F(Panel, TypingCountsSixteenBitUnits) {
    build({speech("s", "x")});
    // "é" is one unit, the emoji two: 4 units in all.
    channel->speechText = text("units", "\xC3\xA9\xF0\x9F\x98\x80z");
    progress->SetValue(0.25f);
    EXPECT_EQ(typed->text, "\xC3\xA9");
    progress->SetValue(0.5f); // the cut falls inside the emoji: its first half is left out
    EXPECT_EQ(typed->text, "\xC3\xA9");
    progress->SetValue(0.75f);
    EXPECT_EQ(typed->text, "\xC3\xA9\xF0\x9F\x98\x80");
}

// The limit is the double 0.9, not 0.9f. A comparison made in float would treat the value nearest
// to 0.9 as having reached the limit, and the object would show one step too early.
TEST_F(Panel, NextSentenceShowsFromNinetyPercentWidenedToDouble) {
    build({speech("s", "x")});
    frames(1); // start(): the next-sentence object is hidden
    ASSERT_FALSE(nextSentence->activeSelf());
    channel->speechText = text("t", kForty);
    channel->displayBtnNextSentense = true;
    const float nearest = 0.9f; // 0.89999997615... as a double
    ASSERT_LT(static_cast<double>(nearest), 0.9);
    progress->SetValue(0.5f);
    progress->SetValue(nearest);
    EXPECT_FALSE(nextSentence->activeSelf());
    // One float step up is about 0.90000004, the first float that lies above the double 0.9.
    progress->SetValue(std::nextafter(nearest, 1.0f));
    EXPECT_TRUE(nextSentence->activeSelf());
    progress->SetValue(0.1f); // nothing here hides it
    EXPECT_TRUE(nextSentence->activeSelf());

    // Leaving the state hides the object and also clears the flag. If the flag stayed set, the
    // next full progress would bring the object back.
    panel->OnSpeechTextStateExit();
    EXPECT_FALSE(nextSentence->activeSelf());
    EXPECT_FALSE(channel->displayBtnNextSentense);
    progress->SetValue(1.0f); // permission withdrawn
    EXPECT_FALSE(nextSentence->activeSelf());
}

TEST_F(Panel, TextStateEndsAsItAsks) {
    build({speech("s", "x")});
    struct Case {
        bool clean, hide;
    };
    for (Case c : {Case{false, false}, {true, false}, {false, true}, {true, true}}) {
        // The image is switched off before each case, so the check after entering proves that
        // entering switches it on, whatever the previous case left.
        textPanel->setEnabled(false);
        channel->speechText =
            text(std::string("t") + (c.clean ? "c" : "") + (c.hide ? "h" : ""), "Fin");
        panel->OnSpeechTextStateEnter();
        EXPECT_TRUE(textPanel->enabled());
        // The whole text is typed first; otherwise an empty field at the end would not show that
        // cleaning took place.
        progress->SetValue(1);
        // Both flags are set after entering and before leaving, as the exit handler is the one
        // that reads them.
        channel->cleanTextAtEnd = c.clean;
        channel->hideTextPanelAtEnd = c.hide;
        panel->OnSpeechTextStateExit();
        EXPECT_EQ(typed->text, c.clean ? "" : "Fin");
        EXPECT_EQ(textPanel->enabled(), !c.hide);
    }
    // Without a text panel the rest still happens.
    panel->img_textPanel = nullptr;
    // Entering and leaving must both tolerate the null image, and the cleaning must still happen
    // after it.
    panel->OnSpeechTextStateEnter();
    channel->cleanTextAtEnd = true;
    channel->hideTextPanelAtEnd = true;
    panel->OnSpeechTextStateExit();
    EXPECT_EQ(typed->text, "");
    EXPECT_EQ(log.errorCount(), 0u) << log.texts().back();
}

TEST_F(Panel, AvatarStatesSetThePictureAndThePose) {
    build({speech("s", "x")});
    // Picture and pose are independent, and either may be null. A null picture leaves the image as
    // it was, and a null pose sets none.
    channel->avatarSprite = nullptr;
    channel->avatarState = happy;
    panel->OnSpeechAvatarStateEnter(); // pose only
    EXPECT_TRUE(poses->getBool("Happy"));
    EXPECT_EQ(avatarImage->sprite, nullptr);
    panel->OnSpeechAvatarStateExit();
    EXPECT_FALSE(poses->getBool("Happy"));
    channel->avatarSprite = smile;
    channel->avatarState = nullptr;
    panel->OnSpeechAvatarStateEnter(); // picture only
    EXPECT_EQ(avatarImage->sprite, smile);
    EXPECT_FALSE(poses->getBool("Happy"));
    // Setting an automatic speech clears the pose.
    channel->avatarState = happy;
    panel->OnSpeechAvatarStateEnter();
    ASSERT_TRUE(poses->getBool("Happy"));
    // The value is null, so no new speech starts; the notice alone is enough to clear the pose.
    autoSpeech->SetValue(nullptr);
    EXPECT_FALSE(poses->getBool("Happy"));
    // A disabled panel follows nothing.
    panel->setEnabled(false);
    // The pose is set by hand because the disabled panel must leave it alone. The same notice
    // cleared it a moment ago, while the panel was enabled.
    poses->setBool("Happy", true);
    autoSpeech->SetValue(nullptr);
    EXPECT_TRUE(poses->getBool("Happy"));
}

// ---- a whole speech through the graph -----------------------------------------

TEST_F(Panel, ASpeechGraphDrivesThePanelAndTheButton) {
    // The frame counts below assume 60 frames a second, so 0.5 s of typing takes 30 frames.
    // Changing this duration or the states' timing means recounting them.
    auto* first = speech("first", "Bonjour", 0.5f);
    auto* second = speech("second", "Au revoir", 0.5f);
    build({first, second});
    animator->setController(first);
    frames(1); // Avatar entered
    EXPECT_EQ(channel->avatarSprite, smile);
    EXPECT_EQ(avatarImage->sprite, smile);
    EXPECT_TRUE(poses->getBool("Happy"));
    frames(6); // 0.1 s: Say entered, typing from 0
    EXPECT_EQ(stateName(), "Say");
    EXPECT_TRUE(log.contains("======>OnSpeechStateEnter"));
    EXPECT_EQ(typed->text, "");
    EXPECT_TRUE(textPanel->enabled());
    // Half of the 7 units is 3.5, and the fraction is dropped, which leaves "Bon".
    frames(15); // half of 0.5 s
    EXPECT_EQ(typed->text, "Bon");
    EXPECT_FALSE(nextSentence->activeSelf());
    frames(15);
    EXPECT_EQ(typed->text, "Bonjour");
    EXPECT_TRUE(nextSentence->activeSelf());
    // With the 30 typing frames this makes 1 s in a state of 0.5 s, a progress of about 2. The
    // text stays whole because the panel clamps it.
    frames(30); // the state waits for NextState; its progress grows past 1
    EXPECT_GT(progress->Value(), 1.9f);

    // The button is hidden and not usable until a state asks for it.
    EXPECT_FALSE(buttonImage->enabled());
    EXPECT_FALSE(nextButton->interactable);
    // The request takes effect when the graph is next updated, so a frame has to pass before the
    // state is read.
    sequencer->NextState();
    frames(1);
    EXPECT_EQ(stateName(), "Button");
    EXPECT_TRUE(log.contains("======>OnSpeechStateExit"));
    EXPECT_EQ(typed->text, ""); // cleaned at the end by default
    EXPECT_FALSE(nextSentence->activeSelf());
    EXPECT_TRUE(buttonImage->enabled());
    EXPECT_EQ(buttonText->text, "Suivant");
    EXPECT_EQ(global->speechButtonNextStepState, show);
    EXPECT_TRUE(buttonAnimator->isTriggerSet("Show"));
    EXPECT_FALSE(nextButton->interactable); // the button's own graph decides

    sequencer->NextState();
    frames(1); // Exit: hands over to the second step
    EXPECT_EQ(graphName(), "second");
    // The second graph starts from its own avatar state, so it needs the same 7 frames to reach
    // Say as the first did.
    frames(7);
    EXPECT_EQ(stateName(), "Say");
    frames(30);
    EXPECT_EQ(typed->text, "Au revoir");
}

TEST_F(Panel, SkippingATextShowsItWhole) {
    build({speech("s", "Un long texte", 2.0f)});
    animator->setController(global->currentSpeechStep);
    frames(7 + 30); // a quarter of the typing
    ASSERT_EQ(stateName(), "Say");
    ASSERT_LT(utf16::fromUtf8(typed->text).size(), 13u);
    // Skipping completes the text without leaving the state; moving on still takes a separate
    // NextState.
    sequencer->SkipSpeechState();
    frames(2);
    EXPECT_EQ(typed->text, "Un long texte");
    EXPECT_EQ(stateName(), "Say");
}

TEST_F(Panel, TextHookWithoutNextSentenceNeverShowsIt) {
    auto* g = speech("s", "Bonjour");
    // This relies on states[1] being Say and on its last hook being the text hook. The static_cast
    // below is unchecked, so reordering the hooks in the fixture would make it invalid.
    g->states[1].hooks.back()->setName("text");
    static_cast<SpeechTextBehavior*>(g->states[1].hooks.back().get())->displayBtnNextSentense =
        false;
    build({g});
    animator->setController(g);
    // Seven frames reach Say, and 60 more type the whole text, well past the point where the
    // next-sentence object would otherwise appear.
    frames(7 + 60);
    EXPECT_EQ(typed->text, "Bonjour");
    EXPECT_FALSE(nextSentence->activeSelf());
}

// ---- CalculHeight -----------------------------------------------------------

TEST_F(Panel, CalculHeightMeasuresTheSplicedText) {
    SpeechTextBehavior hook;
    hook.CalculHeight(); // no text: length 0, speed 1
    EXPECT_EQ(hook.SpeechTextLenght, 0);
    EXPECT_FLOAT_EQ(hook.SpeechTextSugestedSpeed, 1.0f);
    struct Case {
        size_t units;
        float speed;
    };
    // The speed is 1 - 0.0065 per unit: 100 units give 0.35, 153 would give 0.0055, and 154 give
    // -0.001, the first negative value.
    for (Case c :
         {Case{0, 1.0f}, {100, 1.0f + 100.0f * -0.0065f}, {154, 1.0f + 154.0f * -0.0065f}}) {
        hook.SpeechText = text("len" + std::to_string(c.units), std::string(c.units, 'a'));
        hook.CalculHeight();
        EXPECT_EQ(hook.SpeechTextLenght, static_cast<int>(c.units));
        // The comparison is exact, so CalculHeight has to do this sum in float, as the table does.
        EXPECT_EQ(hook.SpeechTextSugestedSpeed, c.speed);
    }
    EXPECT_NEAR(1.0f + 100.0f * -0.0065f, 0.35f, 1e-6f);
    EXPECT_LT(hook.SpeechTextSugestedSpeed, 0.0f); // not clamped from 154 units on
    // The spliced text counts, in 16-bit units.
    auto* v = make<StringVariable>("v");
    // The emoji replaces the "#" and counts as two units, so "ab#" measures 2 + 2 = 4.
    v->Value("\xF0\x9F\x98\x80");
    hook.SpeechText = text("spliced", "ab#");
    hook.SpeechText->stringsToConcatenateList = {v};
    hook.CalculHeight();
    EXPECT_EQ(hook.SpeechTextLenght, 4);
}

// ---- game interactions --------------------------------------------------------

TEST_F(Panel, GameInteractionsStartEveryMatchingSpeechInOrder) {
    auto* step = speech("step", "x");
    auto* win = speech("win", "Bravo");
    auto* again = speech("again", "Encore");
    build({step});
    auto* count = make<IntVariable>("count");
    auto* interaction = world.createObject("Game")->addComponent<SpeechGameInteraction>();
    interaction->trackerCount = count;
    interaction->m_speechGlobalManager = global;
    interaction->interactionList = {{3, win}, {5, win}, {3, again}};
    // The component is switched off and on once its fields are set, so that enabling runs with the
    // counter in place.
    interaction->setEnabled(false);
    interaction->setEnabled(true);
    std::vector<std::string> started;
    // The listener reads the id through the value, so each speech set from here on must be
    // non-null.
    autoSpeech->onChange.add([&] { started.push_back(autoSpeech->Value()->id()); });
    log.clear();
    count->SetValue(2);
    EXPECT_TRUE(started.empty());
    // Matching is by equality: 2 starts nothing, and 3 starts the first and third entries in list
    // order but not the one for 5. Both start within this one call, so the graph left running is
    // the last, "again".
    count->SetValue(3);
    EXPECT_EQ(started, (std::vector<std::string>{"win", "again"}));
    EXPECT_EQ(graphName(), "again");
    size_t said = 0;
    for (auto& l : log.lines)
        said += l.text == "Game Trigger Speech";
    EXPECT_EQ(said, 2u);
    // Once disabled, the component no longer follows the counter, so the entry for 5 stays silent.
    interaction->setEnabled(false);
    count->SetValue(5);
    EXPECT_EQ(started.size(), 2u);
}

TEST_F(Panel, UnsetChannelFieldsAreWiringErrorsNotCrashes) {
    auto* g = speech("s", "x");
    build({g});
    // The fields are cleared after build, so these two are the only gaps in an otherwise wired
    // channel.
    channel->speechTextNormalizedTime = nullptr;
    channel->onSpeechTextStateEnter = nullptr;
    animator->setController(g);
    // Ten frames go past the 7 needed to reach Say, whose text hook then meets both unset fields
    // and reports each by name.
    frames(10);
    EXPECT_TRUE(log.containsError(
        "SpeechTextBehavior 'Speech/Say': m_SpeechManager.speechTextNormalizedTime is unset"));
    EXPECT_TRUE(log.containsError(
        "SpeechTextBehavior 'Speech/Say': m_SpeechManager.onSpeechTextStateEnter is unset"));
    // A controller without a manager has to survive both its first frame and a direct call, and
    // its error names the object it sits on.
    auto* lonely = world.createObject("Lonely")->addComponent<SpeechController>();
    frames(1);
    lonely->UpdateSpeechChar();
    EXPECT_TRUE(log.containsError("SpeechController 'Lonely': m_SpeechManager is unset"));
}

} // namespace
