/*
 * Tests the small display components one at a time in an otherwise empty world. Each is made on
 * its own object with its fields set inside a batch, then driven by running frames or by calling
 * its update method directly. Inputs such as speed, slider value or position are chosen so that
 * the expected output can be worked out by hand. Clock and language come from the test, because
 * the date and the decimal sign depend on them.
 */
#include "engine/culture/CultureSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "speech/effects/EventsOnShowOnHide.h"
#include "speech/effects/RendererExtension.h"
#include "speech/effects/UIAutoAnim.h"
#include "speech/effects/UIDateToText.h"
#include "speech/effects/UIImageFlickering.h"
#include "speech/effects/UIPipeSlider.h"
#include "speech/effects/UISliderValueToText.h"
#include "tests/support/TestWorld.h"

#include <climits>
#include <cmath>

using namespace game;
using engine::Vec3;

namespace {

class Effects : public test::TestWorld {
protected:
    // Object and component are made inside a batch so that `configure` can fill the fields before
    // the batch ends. The function gets the object as well, since most of these components need a
    // neighbour such as an Image or a Text.
    template <class C, class F> C* make(const char* name, F configure) {
        world.beginBatch();
        engine::SceneObject* o = world.createObject(name);
        auto* c = o->addComponent<C>();
        configure(*o, *c);
        world.endBatch();
        return c;
    }
    void pin() {
        world.system<engine::CultureSystem>().pinClock(
            *engine::DateTime::fromParts(2026, 12, 23, 14, 5, 9));
    }
};

// Compares each axis with a tolerance, since rotations and cosines do not give exact floats.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

} // namespace

TEST_F(Effects, AutoAnimTurnsAboutTheRestPoseOwnAxes) {
    auto* anim = make<UIAutoAnim>("anim", [](engine::SceneObject& o, UIAutoAnim& a) {
        o.addComponent<engine::RectTransform>();
        o.transform().setLocalPosition({1, 2, 0});
        o.transform().setLocalRotation(engine::Quat::euler(0, 0, 90));
        a.movement = {10, 0, 0};
        a.rotation = {90, 0, 0};
        a.scale = {1, 1, 1};
        a.movementSpeed = a.rotationSpeed = a.scaleSpeed = 0; // cos(0) = 1: full amplitude
    });
    frames(1);
    const engine::Transform& t = anim->object().transform();
    // Offsets are added to the rest pose: 1 + 10 gives x = 11, and the scale is 1 + 1 = 2 on each
    // axis.
    expectNear(t.localPosition(), {11, 2, 0});
    expectNear(t.localScale(), {2, 2, 2});
    // Rest (90 about z) x E (90 about x): up turns to z first, which z leaves alone.
    expectNear(t.localRotation() * Vec3::up(), {0, 0, 1});
    anim->setEnabled(false); // a UI element gets its rest pose back
    expectNear(t.localPosition(), {1, 2, 0});
    expectNear(t.localRotation() * Vec3::up(), {-1, 0, 0});

    // With speed, the offset follows cos(speed x T).
    anim->movementSpeed = engine::kPi;
    anim->apply(0.5f);
    EXPECT_NEAR(t.localPosition().x, 1, 1e-4);
    anim->apply(1.0f);
    EXPECT_NEAR(t.localPosition().x, -9, 1e-4);
}

TEST_F(Effects, DateLabelInCapitalsOfTheDeviceCulture) {
    pin();
    device().language = engine::SystemLanguage::French;
    auto* label = make<UIDateToText>(
        "date", [](engine::SceneObject& o, UIDateToText&) { o.addComponent<engine::Text>(); });
    frames(1);
    engine::Text* text = label->object().getComponent<engine::Text>();
    EXPECT_EQ(text->text, "MERCREDI 23 DÉCEMBRE 2026");
    device().language = engine::SystemLanguage::English;
    // The culture is read at each update, so a change of language needs no new component.
    label->UpdateText();
    EXPECT_EQ(text->text, "WEDNESDAY, DECEMBER 23, 2026");
    device().language = engine::SystemLanguage::French;
    // An offset added to the clock: 23 December plus 9 days crosses into the new year, on a
    // Friday.
    label->day = 9;
    label->UpdateText();
    EXPECT_EQ(text->text, "VENDREDI 1 JANVIER 2027");
    label->day = 0;
    // 14:05 plus 10 hours is 00:05 on the 24th. The quoted h is literal text, and it too ends up
    // as a capital.
    label->hour = 10;
    label->format = "dd/MM HH:mm 'h'";
    label->UpdateText();
    EXPECT_EQ(text->text, "24/12 00:05 H");

    // A bad format is logged, and the label keeps its last good text.
    label->format = "Q";
    label->UpdateText();
    EXPECT_EQ(text->text, "24/12 00:05 H");
    EXPECT_TRUE(log.containsError("UIDateToText 'date': 'Q' is not a date format"));
    // The good format is put back, so the next error can come only from the day offset, which
    // lands millions of years ahead.
    label->format = "D";
    label->day = INT_MAX;
    label->UpdateText();
    EXPECT_TRUE(log.containsError("outside years 1 to 9999"));
}

TEST_F(Effects, DateLabelAskedBeforeItsFirstFrameUsesItsOwnText) {
    pin();
    device().language = engine::SystemLanguage::English;
    // Another component's first frame (or an event) may call UpdateText before the
    // label's own first frame.
    auto* label = make<UIDateToText>(
        "date", [](engine::SceneObject& o, UIDateToText&) { o.addComponent<engine::Text>(); });
    // No frame has run, so the label must find its Text component within this call.
    label->UpdateText();
    EXPECT_EQ(label->object().getComponent<engine::Text>()->text, "WEDNESDAY, DECEMBER 23, 2026");
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(Effects, FlickerBlendsTheTwoColoursAndRestores) {
    auto* a = world.assets().create<ColorVariable>("a");
    auto* b = world.assets().create<ColorVariable>("b");
    a->Value(engine::Color(0, 0, 0, 1));
    b->Value(engine::Color(1, 0.5f, 0, 1));
    auto* f = make<UIImageFlickering>("flick", [&](engine::SceneObject& o, UIImageFlickering& f) {
        o.addComponent<engine::Image>()->color = engine::Color::red();
        f.firstColor = a;
        f.secoundColor = b;
    });
    engine::Image* img = f->object().getComponent<engine::Image>();
    frames(3);
    // sin(0) = 0 gives a weight of one half between the two colours: red 0.5 and green 0.25.
    EXPECT_EQ(img->color, engine::Color(0.5f, 0.25f, 0, 1)); // speed 0: the middle
    f->speed = engine::kPi / 2;
    // 3 + 57 = 60 frames make one second. The new speed multiplies the whole elapsed time, not
    // only the time since it was set.
    frames(57); // T = 1 s: sin(pi/2) = 1, all the second colour
    EXPECT_NEAR(img->color.r, 1, 1e-5);
    EXPECT_NEAR(img->color.g, 0.5f, 1e-5);
    // Disabling must bring back the red that the image had before, not either of the two
    // variables' colours.
    f->Disable();
    EXPECT_EQ(img->color, engine::Color::red());
    EXPECT_FALSE(f->enabled());
}

TEST_F(Effects, SliderLabelRoundsHalvesToEven) {
    auto* label =
        make<UISliderValueToText>("label", [](engine::SceneObject& o, UISliderValueToText& l) {
            auto* s = o.addComponent<engine::Slider>();
            // The range is widened so that values such as 3.5 and -1.5 are not clamped.
            s->minValue = -10;
            s->maxValue = 10;
            l.slider = s;
            l.text = o.addComponent<engine::Text>();
            l.str = " s";
            l.decimalInt = 1;
        });
    frames(1);
    EXPECT_EQ(label->text->text, "0 s");
    // The halves go to the even neighbour, 2.5 to 2 and 3.5 to 4, while 2.51 is past the half and
    // gives 3. -0.5 must read "0", without a minus sign.
    for (auto [value, expected] : std::vector<std::pair<float, const char*>>{
             {2.5f, "2 s"}, {3.5f, "4 s"}, {-0.5f, "0 s"}, {-1.5f, "-2 s"}, {2.51f, "3 s"}}) {
        label->slider->setValue(value);
        label->UpdateText();
        EXPECT_EQ(label->text->text, expected) << value;
    }
    // The value is multiplied before it is rounded: 0.125 x 100 = 12.5, which goes to 12.
    label->decimalInt = 100;
    label->slider->setValue(0.125f);
    label->UpdateText();
    EXPECT_EQ(label->text->text, "12 s");
}

TEST_F(Effects, PipeSliderPushesItsValueToTheMaterial) {
    auto* mat = world.assets().create<engine::Material>("pipe");
    auto* p = make<UIPipeSlider>("pipe", [&](engine::SceneObject& o, UIPipeSlider& p) {
        o.addComponent<engine::Image>()->material = mat;
        p.slider = 0.25f;
    });
    frames(1);
    // The component takes the material from the Image beside it; no test code sets its own field.
    EXPECT_EQ(p->material, mat);
    EXPECT_FLOAT_EQ(mat->getFloat("_Slider"), 0.25f);
    p->slider = 0.75f;
    frames(1);
    EXPECT_FLOAT_EQ(mat->getFloat("_Slider"), 0.75f);
}

TEST_F(Effects, CornerCountsBetweenRectangles) {
    device().language = engine::SystemLanguage::French;
    engine::SceneObject* a = world.createObject("a");
    auto* ra = a->addComponent<engine::RectTransform>();
    engine::SceneObject* b = world.createObject("b");
    auto* rb = b->addComponent<engine::RectTransform>();
    // A rectangle measured against itself has distance 0 at each corner, and a limit of 0 still
    // accepts them: the comparison includes the limit.
    EXPECT_EQ(RendererExtension::CountCornersVisibleFrom(*ra, *ra, 0), 4);
    EXPECT_TRUE(log.contains("Distance => 0"));
    b->transform().setPosition({1.5f, 0, 0});
    log.clear();
    // Both rectangles have the same size, so each pair of corners is 1.5 apart and none is within
    // 1. The log gets one line per corner, with the decimal comma of French.
    EXPECT_EQ(RendererExtension::CountCornersVisibleFrom(*ra, *rb, 1), 0);
    EXPECT_TRUE(log.contains("Distance => 1,5"));
    EXPECT_EQ(log.lines.size(), 4u);
    // A limit equal to the distance counts as visible, as with 0 above.
    EXPECT_TRUE(RendererExtension::IsFullyVisibleFrom(*ra, *rb, 1.5f));
    EXPECT_FALSE(RendererExtension::IsVisibleFrom(*ra, *rb, 1));
    EXPECT_TRUE(RendererExtension::IsVisibleFrom(*ra, *rb, 2));
}

TEST_F(Effects, ShowHideSignalFollowsWhereTheElementStands) {
    engine::SceneObject* box = world.createObject("box");
    auto* container = box->addComponent<engine::RectTransform>();
    int visible = 0, invisible = 0;
    auto* e = make<EventsOnShowOnHide>("item", [&](engine::SceneObject& o, EventsOnShowOnHide& e) {
        o.addComponent<engine::RectTransform>()->sizeDelta = {10, 10};
        e.myRectTransformContener = container;
        e.onVisible.add([&] { ++visible; });
        e.onInvisible.add([&] { ++invisible; });
    });
    frames(2);
    EXPECT_EQ(visible + invisible, 0); // only while isFullVisibleForm
    e->isFullVisibleForm = true;
    frames(2);
    // Two frames give two signals: the event is raised on each frame while the element is visible,
    // not just when that changes.
    EXPECT_EQ(visible, 2);
    EXPECT_TRUE(log.contains("is visible"));
    // The item is 10 wide, so with centred rectangles its left edge stands at 55 - 5 = 50, on the
    // container's edge. At 54 they overlap by 1 and the element is visible again.
    e->object().transform().setPosition({55, 0, 0}); // touching the edge is not overlapping
    frames(1);
    EXPECT_EQ(invisible, 1);
    EXPECT_TRUE(log.contains("is NOT visible"));
    e->object().transform().setPosition({54, 0, 0});
    frames(1);
    EXPECT_EQ(visible, 3);
}
