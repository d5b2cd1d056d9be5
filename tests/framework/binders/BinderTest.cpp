/*
 * Checks that binder components carry a shared variable's value into a widget, or turn widget and
 * media player changes into callbacks. A test puts a widget and its binder on one object, fills in
 * the binder's fields, then drives the value. SetValue stores and notifies listeners, while
 * Value(x) stores silently, so the choice decides what a binder hears. Listening begins when a
 * component is enabled, before the test has assigned the fields, so tests that need notices switch
 * the binder off and on again. Start work waits for the first frame, and reported problems are
 * read back from the log.
 */
#include "engine/media/AudioClip.h"
#include "engine/media/VideoClip.h"
#include "framework/binders/AudioSourceExtend.h"
#include "framework/binders/ColorVariableToImage.h"
#include "framework/binders/DropdownExtend.h"
#include "framework/binders/FloatVariableToImageFill.h"
#include "framework/binders/FloatVariableToSlider.h"
#include "framework/binders/FloatVariableToText.h"
#include "framework/binders/ImageExtend.h"
#include "framework/binders/IntVariableToText.h"
#include "framework/binders/SpriteExtend.h"
#include "framework/binders/TextExtend.h"
#include "framework/binders/TextVariableToText.h"
#include "framework/binders/ToggleExtend.h"
#include "framework/binders/VideoPlayerEvents.h"
#include "tests/support/TestWorld.h"

#include <string>
#include <utility>
#include <vector>

using namespace engine;
using namespace game;

namespace {

class Binders : public test::TestWorld {
protected:
    // Number texts take their decimal and grouping signs from the device language, so it is pinned
    // here to make results such as "12,345" the same on every machine. A test of another culture
    // overrides it in its own body.
    Binders() { device().language = SystemLanguage::English; }
    template <class V> V* var(const char* id) { return world.assets().create<V>(id); }
    // An object carrying widget W and binder B (added after W, so B finds it at start).
    template <class W, class B> std::pair<W*, B*> make(const char* name = "widget") {
        SceneObject* o = world.createObject(name);
        // The braces matter: a braced list is evaluated left to right, so W is in place before B
        // is added. Passing the two calls as ordinary function arguments would leave their order
        // open.
        return {o->addComponent<W>(), o->addComponent<B>()};
    }
};

// One row of the formatting table. The expected text includes the "x" prefix that the test gives
// the binder.
struct FloatTextCase {
    float value;
    float multiply;
    float decimalRound;
    const char* format;
    const char* expected;
};

// The value is multiplied, floored to 1/decimalRound, and only then formatted. With 2.999 and
// decimalRound 100 the floor gives 299 / 100 = 2.99, which "0.00" shows as 2.99 but "0.0" rounds
// back up to 3.0. Flooring goes downwards, not towards zero, so -0.25 becomes -1. With "#" a zero
// has no digits and only the prefix remains.
TEST_F(Binders, FloatVariableToTextFloorsThenFormats) {
    const FloatTextCase cases[] = {
        {3.75f, 1, 1, "0", "x3"},           {-0.25f, 1, 1, "0", "x-1"},
        {3.14159f, 1, 100, "0", "x3"},      {2.999f, 1, 100, "0.0", "x3.0"},
        {2.999f, 1, 100, "0.00", "x2.99"},  {2.999f, 1, 100, "F2", "x2.99"},
        {0.5f, 100, 1, "0", "x50"},         {0.0f, 1, 100, "#", "x"},
        {12345.67f, 1, 1, "N0", "x12,345"}, {7.25f, 1, 100, "#.##", "x7.25"},
    };
    auto [text, binder] = make<Text, FloatVariableToText>();
    auto* v = var<FloatVariable>("v");
    binder->text = text;
    binder->value = v;
    binder->prefixe = "x";
    // The binder was enabled by addComponent while value was still null. Switching it off and on
    // makes it subscribe to v, without which the SetValue calls below would not reach it.
    binder->setEnabled(false);
    binder->setEnabled(true);
    for (const auto& c : cases) {
        // The settings are changed before SetValue because the text is built during that call,
        // with the fields as they stand then. No frame is stepped inside the loop.
        binder->multiply = c.multiply;
        binder->decimalRound = c.decimalRound;
        binder->format = c.format;
        v->SetValue(c.value);
        EXPECT_EQ(text->text, c.expected) << c.value << " with " << c.format;
    }
}

TEST_F(Binders, NumberTextsFollowTheDeviceCulture) {
    device().language = SystemLanguage::French;
    auto [text, binder] = make<Text, FloatVariableToText>();
    auto* v = var<FloatVariable>("v");
    // A silent write is enough here, since the binder reads the variable itself when it starts in
    // the next frame.
    v->Value(1234.5f);
    binder->text = text;
    binder->value = v;
    binder->format = "0.0";
    frames(1);
    EXPECT_EQ(text->text, "1234,5");
}

TEST_F(Binders, DefaultsShowAWholeNumberAtStart) {
    auto [text, binder] = make<Text, FloatVariableToText>();
    auto* v = var<FloatVariable>("v");
    v->Value(9.999f);
    binder->text = text;
    binder->value = v;
    EXPECT_EQ(text->text, "");
    frames(1);
    EXPECT_EQ(text->text, "10"); // floor to 9.99, then "0" rounds
}

// Two settings that cannot be applied are reported differently: a malformed format writes no text,
// while a zero decimalRound skips the rounding and still shows the value, here 2.5.
TEST_F(Binders, MalformedFormatOrZeroRoundingIsAnErrorLine) {
    auto [text, binder] = make<Text, IntVariableToText>();
    auto* v = var<IntVariable>("v");
    binder->text = text;
    binder->value = v;
    binder->format = "0'unclosed";
    frames(1);
    EXPECT_TRUE(log.containsError("IntVariableToText 'widget': format \"0'unclosed\""));
    EXPECT_EQ(text->text, "");
    // A second object with its own name and binder keeps the two error cases apart in the log and
    // in the texts.
    auto [ftext, fbinder] = make<Text, FloatVariableToText>("other");
    auto* f = var<FloatVariable>("f");
    f->Value(2.5f);
    fbinder->text = ftext;
    fbinder->value = f;
    fbinder->decimalRound = 0;
    fbinder->format = "0.0";
    frames(1);
    EXPECT_TRUE(log.containsError("decimalRound is 0"));
    EXPECT_EQ(ftext->text, "2.5");
}

TEST_F(Binders, IntVariableToTextRealTimeRefreshesWithoutASet) {
    auto [text, binder] = make<Text, IntVariableToText>();
    auto* v = var<IntVariable>("v");
    binder->text = text;
    binder->value = v;
    binder->prefixe = "Coups : ";
    binder->format = "000";
    // With initOnStart off the first frame writes nothing, so the text seen later can come only
    // from the realtime refresh.
    binder->initOnStart = false;
    frames(1);
    EXPECT_EQ(text->text, "");
    // The silent write raises no notice. Once isRealTime is on, the next frame polls the variable
    // and "000" pads 7 to 007.
    v->Value(7);
    binder->isRealTime = true;
    frames(1);
    EXPECT_EQ(text->text, "Coups : 007");
}

// The binder is given a variable but no text, so it has to find the Text on its own object. A
// notice can arrive between enabling and the first frame, and the lookup must not depend on start
// having run.
TEST_F(Binders, ATextBinderSetBeforeItsFirstFrameShowsTheValueOnItsOwnText) {
    auto [text, binder] = make<Text, TextVariableToText>();
    auto* v = var<StringVariable>("v");
    binder->variable = v;
    binder->setEnabled(false);
    binder->setEnabled(true); // listening, first frame not yet run
    v->SetValue("Salle A");
    EXPECT_EQ(text->text, "Salle A");
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(Binders, ABinderListensOnlyWhileEnabled) {
    auto [text, binder] = make<Text, TextVariableToText>();
    auto* v = var<StringVariable>("v");
    binder->variable = v;
    binder->setEnabled(false);
    binder->setEnabled(true);
    frames(1); // start: own text, shown once
    EXPECT_EQ(binder->myText.get(), text);
    v->SetValue("Salle A");
    EXPECT_EQ(text->text, "Salle A");
    binder->setEnabled(false);
    v->SetValue("Salle B");
    // Enabling again subscribes but does not catch up: the set made while disabled stays unseen
    // until the next notice.
    binder->setEnabled(true);
    EXPECT_EQ(text->text, "Salle A");
    v->SetValue("Salle B"); // the same value: still a set, still shown
    EXPECT_EQ(text->text, "Salle B");
    // The listener goes with the component.
    world.destroyImmediate(&binder->object());
    v->SetValue("Salle C");
    // Destroying the component must take its listener off the variable, which outlives it. A
    // callback left in the list would be run on a destroyed binder by the next set.
    EXPECT_EQ(v->onChange.size(), 0u);
}

TEST_F(Binders, ColorToImageAndFillAndSlider) {
    auto* c = var<ColorVariable>("c");
    auto [image, binder] = make<Image, ColorVariableToImage>();
    binder->color = c;
    // Makes the binder use the Image on its own object, as no image is assigned to it.
    binder->currentComponent = true;
    c->Value(Color::red());
    frames(1);
    EXPECT_EQ(image->color, Color::red());
    c->Value(Color::blue()); // silent write: only realtime sees it
    frames(1);
    EXPECT_EQ(image->color, Color::red());
    binder->isRealTime = true;
    frames(1);
    EXPECT_EQ(image->color, Color::blue());
    // Realtime is still on, so the next frame meets the missing variable and must log it instead
    // of reading through null.
    binder->color = nullptr;
    frames(1);
    EXPECT_TRUE(log.containsError("missing param => Color or Image"));

    auto* f = var<FloatVariable>("f");
    auto [img, fill] = make<Image, FloatVariableToImageFill>("fill");
    fill->value = f;
    fill->setEnabled(false);
    fill->setEnabled(true);
    frames(1);
    // The variable may hold more than the widget can show: 1.5 is clamped to a full image of 1.0.
    f->SetValue(1.5f);
    EXPECT_EQ(img->fillAmount(), 1.0f);
    auto [slider, toSlider] = make<Slider, FloatVariableToSlider>("slider");
    toSlider->value = f;
    toSlider->setEnabled(false);
    toSlider->setEnabled(true);
    frames(1);
    int notices = 0;
    // Added after the first frame so that the write made at start is not counted. The count then
    // shows that one set of the variable moves the slider with exactly one notice to its own
    // listeners.
    slider->onValueChanged.add([&](float) { ++notices; });
    f->SetValue(0.25f);
    EXPECT_EQ(slider->value(), 0.25f);
    EXPECT_EQ(notices, 1);
}

// SetAlpha replaces the alpha and keeps red, green and blue, whereas SetColor replaces the whole
// colour, so the alpha of 0.5 set before is gone afterwards.
TEST_F(Binders, TextAndImageExtendKeepColourSetAlphaAndReportMissingWidgets) {
    auto [text, ext] = make<Text, TextExtend>();
    text->color = Color{0.2f, 0.4f, 0.6f, 1};
    auto* alpha = var<FloatVariable>("alpha");
    alpha->Value(0.5f);
    frames(1);
    ext->SetAlpha(alpha);
    EXPECT_EQ(text->color, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
    auto* c = var<ColorVariable>("c");
    c->Value(Color::green());
    ext->SetColor(c);
    EXPECT_EQ(text->color, Color::green());

    auto* bare = world.createObject("bare");
    auto* lonely = bare->addComponent<ImageExtend>();
    frames(1);
    EXPECT_TRUE(log.containsError("Missing Image component in sceneObject"));
    lonely->SetAlpha(0.3f);
    EXPECT_TRUE(log.containsError("Can't Se Alpha Missing Image component in sceneObject"));
    lonely->SetColor(c);
    EXPECT_TRUE(log.containsError("Can't SetColor Alpha Missing Image component in sceneObject"));
    auto* noText = bare->addComponent<TextExtend>();
    frames(1);
    noText->SetAlpha(1.0f);
    EXPECT_TRUE(log.containsError("Missing Text component in sceneObject"));
    EXPECT_TRUE(log.containsError("Can't Se Alpha Missing Text component in sceneObject"));
    // From a variable too, the missing widget is what is reported, whether or not a
    // variable was given.
    for (FloatVariable* given : {alpha, static_cast<FloatVariable*>(nullptr)}) {
        log.clear();
        lonely->SetAlpha(given);
        noText->SetAlpha(given);
        EXPECT_TRUE(log.containsError("Can't Se Alpha Missing Image component in sceneObject"));
        EXPECT_TRUE(log.containsError("Can't Se Alpha Missing Text component in sceneObject"));
        EXPECT_FALSE(log.contains("was given no variable"));
    }
}

TEST_F(Binders, SpriteExtendColoursThenNotifies) {
    auto [renderer, ext] = make<SpriteRenderer, SpriteExtend>();
    auto* c = var<ColorVariable>("c");
    c->Value(Color::yellow());
    Color seen;
    // The callback copies the renderer's colour at the moment it runs, so the test fails if the
    // notice is sent before the colour is written.
    ext->onColorChange.add([&] { seen = renderer->color; });
    frames(1);
    ext->ChangeColor(c);
    EXPECT_EQ(seen, Color::yellow());
}

TEST_F(Binders, ToggleExtendRunsOneListPerSwitch) {
    auto [toggle, ext] = make<Toggle, ToggleExtend>();
    int on = 0, off = 0;
    ext->onTrue.add([&] { ++on; });
    ext->onFalse.add([&] { ++off; });
    ext->setEnabled(false);
    ext->setEnabled(true); // finds the own toggle when enabled
    toggle->setIsOn(true);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(off, 0);
    toggle->setIsOn(false);
    EXPECT_EQ(off, 1);
    // Puts the toggle back on without a notice, so that the later setIsOn(false) is a real change.
    // The total staying at 2 then shows that the disabled component no longer listens.
    toggle->setIsOnWithoutNotify(true);
    ext->setEnabled(false);
    toggle->setIsOn(false);
    EXPECT_EQ(on + off, 2);
}

// The room is looked up in denumList by the dropdown's present value, not by the argument of
// OnChange. The argument only chooses the list: equal to the present value goes to onTrue,
// different goes to onFalse.
TEST_F(Binders, DropdownExtendReportsTheMissionAndRoom) {
    auto* mission = var<DenumVariable>("MISSION_1");
    auto* roomA = var<DenumVariable>("ROOM_A");
    auto* roomB = var<DenumVariable>("ROOM_B");
    auto [dd, ext] = make<Dropdown, DropdownExtend>();
    dd->addOptions({"A", "B"});
    ext->mission = mission;
    ext->denumList = {roomA, roomB};
    ext->setEnabled(false);
    ext->setEnabled(true);
    std::vector<std::string> seen;
    ext->onTrue.add([&](DenumVariable* m, DenumVariable* r) {
        seen.push_back("true " + m->name() + " " + r->name());
    });
    ext->onFalse.add([&](DenumVariable* m, DenumVariable* r) {
        seen.push_back("false " + m->name() + " " + r->name());
    });
    // The dropdown's own notice produces the first entry, ROOM_B at index 1. The two direct calls
    // below add one entry each.
    dd->setValue(1);
    ext->OnChange(0); // not the present value: the present room goes to onFalse
    ext->UpdateOnce();
    EXPECT_EQ(seen, (std::vector<std::string>{"true MISSION_1 ROOM_B", "false MISSION_1 ROOM_B",
                                              "true MISSION_1 ROOM_B"}));
    EXPECT_TRUE(log.contains("Update dropdown index => 1"));
    // A list shorter than the options: an error line, no call.
    ext->denumList = {roomA};
    ext->UpdateOnce();
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_TRUE(log.containsError("denumList has no entry 1"));
}

TEST_F(Binders, AudioSourceExtendFiresEverySecondFrameAtTheEnd) {
    AudioClip clip("voice", 0.2);
    auto [audio, ext] = make<AudioSource, AudioSourceExtend>();
    int ends = 0;
    ext->onAudioSourceEnd.add([&] { ++ends; });
    audio->clip = &clip;
    audio->play();
    advance(0.1);
    EXPECT_EQ(ends, 0);
    // Steps up to 30 frames and stops at the first end notice. The bound makes a missing notice
    // fail the assertion below rather than hang the test.
    for (int i = 0; i < 30 && ends == 0; ++i)
        frames(1);
    ASSERT_EQ(ends, 1);
    EXPECT_FALSE(audio->isPlaying());
    // The position stays at the end: off, on, off, on...
    std::vector<bool> flags;
    for (int i = 0; i < 4; ++i) {
        frames(1);
        flags.push_back(ext->isEnded);
    }
    EXPECT_EQ(flags, (std::vector<bool>{false, true, false, true}));
    // isEnded was on when the first notice came. The four frames switch it off and on twice, and
    // each switch on fires again: 1 + 2 = 3.
    EXPECT_EQ(ends, 3);
}

TEST_F(Binders, VideoPlayerEventsReportProgressEndAndSetFrame) {
    VideoClip clip;
    clip.frameCount = 60;
    clip.frameRate = 60;
    auto [player, ext] = make<VideoPlayer, VideoPlayerEvents>();
    player->clip = &clip;
    std::vector<float> progress;
    int finished = 0;
    ext->onVideoAdvance.add([&](float p) { progress.push_back(p); });
    ext->onVideoFinish.add([&] { ++finished; });
    player->play();
    // Thirty steps cover about half of the 60-frame clip, hence progress near 0.5 with one clip
    // frame of tolerance. The 40 steps that follow pass the end, and the finish notice must still
    // come just once.
    frames(30);
    ASSERT_FALSE(progress.empty());
    EXPECT_NEAR(progress.back(), 0.5f, 1.0f / 60);
    frames(40);
    EXPECT_EQ(finished, 1);
    size_t n = progress.size();
    frames(5);
    EXPECT_EQ(progress.size(), n); // stopped: no progress
    // SetFrame also restarts a player that has finished; it does not merely move the position.
    ext->SetFrame(45);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->frame(), 45);
}

} // namespace
