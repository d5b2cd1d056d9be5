// The demo pack's UI sample panel, clicked as a player would.
#include "engine/content/Pack.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/variables/IntVariable.h"
#include "tests/support/SourceDir.h"
#include "tests/support/TestWorld.h"

#include <cstdlib>
#include <filesystem>

using namespace engine;

namespace {

std::string demoPack() {
    return test::sourceDir() + "/content/demo";
}

// Holds the pack as a member because the scene objects are still used after openWithOverlay has
// returned.
struct DemoUi : test::TestWorld {
    std::unique_ptr<content::Pack> pack;
    // Gives null when the object or its Text is missing. The first lookup of a test should be
    // asserted before the result is dereferenced.
    Text* text(const char* name) {
        SceneObject* o = world.find(name);
        return o ? o->getComponent<Text>() : nullptr;
    }
    // The demo's experience scene on a tablet screen, the developer widgets' overlay
    // shown (F3).
    void openWithOverlay() {
        // The click points and the overlap test depend on this size: its centre is (540, 960),
        // from which the buttons are measured.
        world.input().setScreenSize(1080, 1920);
        std::vector<content::LoadError> errors;
        pack = content::Pack::load(world, demoPack(), errors);
        // A fatal assertion leaves only this helper, not the test that called it. Callers
        // therefore wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on with a null
        // pack.
        ASSERT_TRUE(pack) << (errors.empty() ? "no pack" : errors.front().text());
        pack->start(world);
        world.scenes().loadScene(1);
        frames(2);
        world.input().keyDown(KeyCode::F3);
        // A step between press and release lets a frame see the key down; click does the same for
        // the pointer.
        world.step();
        world.input().keyUp(KeyCode::F3);
        world.step();
    }
    void click(Vec2 p) {
        world.input().pointerDown(p);
        world.step();
        world.input().pointerUp(p);
        world.step();
    }
};

TEST_F(DemoUi, ButtonsAndTogglesDriveTheBoundTexts) {
    ASSERT_NO_FATAL_FAILURE(openWithOverlay());
    ASSERT_NE(text("Score"), nullptr);
    EXPECT_EQ(text("Score")->text, "Score : 0");
    EXPECT_EQ(text("Status")->text, "Prêt");
    // The point is an offset from the screen centre, (660, 312). Moving the button in the demo
    // content means changing these numbers too.
    click({540 + 120, 960 - 648}); // "+1"
    click({540 + 120, 960 - 648});
    EXPECT_EQ(text("Score")->text, "Score : 2");
    // One score change drives two texts: two clicks give a score of 2 and a progress of 20, ten
    // per click.
    EXPECT_EQ(text("Progress Label")->text, "Progression : 20");
    click({540 + 270, 960 - 648}); // the sound toggle, on at start
    EXPECT_EQ(text("Status")->text, "Son coupé");
    EXPECT_FLOAT_EQ(text("Label")->color.a, 0.6f);
    click({540 + 270, 960 - 648});
    EXPECT_EQ(text("Status")->text, "Son activé");
    EXPECT_EQ(log.errorCount(), 0u);
}

// The developer widgets' overlay lies over the mission screen: no widget of it may
// cover another one, the room header or the AR view.
TEST_F(DemoUi, TheDeveloperOverlayCoversNothing) {
    ASSERT_NO_FATAL_FAILURE(openWithOverlay());
    // An axis-aligned rectangle from two opposite corners of a widget, with its path kept for the
    // failure message.
    struct Box {
        std::string name;
        float x0, y0, x1, y1;
    };
    // A path that leads nowhere records a failure and yields an empty box, so the remaining
    // widgets are still checked.
    auto box = [&](const char* path) {
        SceneObject* o = world.find(path);
        EXPECT_NE(o, nullptr) << path;
        auto* r = o ? o->getComponent<RectTransform>() : nullptr;
        if (!r)
            return Box{path, 0, 0, 0, 0};
        auto c = r->worldCorners();
        return Box{path, c[0].x, c[0].y, c[2].x, c[2].y};
    };
    std::vector<Box> overlay;
    for (const char* canvas : {"UI Canvas", "Extras Canvas"}) {
        SceneObject* c = world.find(canvas);
        ASSERT_NE(c, nullptr) << canvas;
        ASSERT_TRUE(c->activeInHierarchy()) << canvas;
        // Looks at direct children only; a graphic nested deeper is not compared.
        for (Transform* ch : c->transform().children())
            if (auto* g = ch->object().getComponent<Graphic>();
                g && g->enabled() && ch->object().activeInHierarchy()) // drawn
                overlay.push_back(box((std::string(canvas) + "/" + ch->object().name()).c_str()));
    }
    // Guards against an empty pass: with few or no widgets collected, the pair loop would find no
    // overlap and prove nothing.
    ASSERT_GT(overlay.size(), 10u);
    // The comparisons are strict, so widgets that merely share an edge do not overlap: spans 0 to
    // 10 and 10 to 20 fail the test 10 < 10.
    auto overlaps = [](const Box& a, const Box& b) {
        return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
    };
    std::vector<Box> screen = overlay;
    for (const char* path :
         {"Mission Canvas/Room", "Mission Canvas/Room Label", "Mission Canvas/AR View"})
        screen.push_back(box(path));
    // screen starts with a copy of overlay in the same order, so j = i + 1 skips the widget itself
    // and takes each overlay pair once. The mission widgets at the end are compared with each
    // overlay widget but not with one another, since i stops at the overlay's size.
    for (size_t i = 0; i < overlay.size(); ++i)
        for (size_t j = i + 1; j < screen.size(); ++j)
            EXPECT_FALSE(overlaps(overlay[i], screen[j]))
                << overlay[i].name << " / " << screen[j].name;
}

} // namespace
