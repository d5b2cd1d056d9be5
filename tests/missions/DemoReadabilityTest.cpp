// Every screen of the demo is readable at tablet size and over a camera picture: each
// script of the demo is played and, just before each of its steps (the screen the
// players act on) and once at its end, the frame's draw list is measured (see
// tests/support/Readability.h): texts >= 32 px and >= 4.5:1 against what is drawn
// beneath them, controls a finger uses (widgets, game pieces, board cells) >= 100 px
// and >= 3:1. The scripts are played
// twice: as on the desk, and with a camera whose picture fills the screen under the
// scene, measured against both a white wall and a black one. The table of screens
// is printed; each screen must meet every figure.

#include "engine/ar/ArRuntime.h"
#include "engine/ar/vision/CameraTrackingSource.h"
#include "engine/core/Time.h"
#include "engine/input/Camera.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/World.h"
#include "engine/tiles/Grid.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/DemoScriptRun.h"
#include "tests/support/Readability.h"
#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;
using ::test::Figures;
using ::test::Measurement;

// The measured controls by their path.
std::map<std::string, ::test::MeasuredControl> controlsByPath(const Measurement& m) {
    std::map<std::string, ::test::MeasuredControl> out;
    for (auto& c : m.controls)
        out[c.path] = c;
    return out;
}

// Whether one of the faults contains `part`.
bool mentions(const std::vector<std::string>& faults, const std::string& part) {
    return std::any_of(faults.begin(), faults.end(),
                       [&](const std::string& f) { return f.find(part) != std::string::npos; });
}

// The measurer itself, on a screen made to fail: a pale text on a pale panel, a
// small text, a small control and one of 1.1:1 against the page.
TEST(Readability, MeasuresSizesAndContrastAgainstWhatIsBeneath) {
    using namespace engine;
    std::vector<DrawItem> items;
    auto rect = [](float x, float y, float w, float h, DrawItem& item) {
        item.corners[0] = {x, y};
        item.corners[1] = {x, y + h};
        item.corners[2] = {x + w, y + h};
        item.corners[3] = {x + w, y};
    };
    DrawItem panel;
    rect(0, 0, 1080, 400, panel);
    panel.color = {0.9f, 0.9f, 0.9f, 1};
    items.push_back(panel);
    DrawItem pale;
    pale.kind = DrawItem::Kind::Text;
    rect(40, 200, 1000, 80, pale);
    pale.text = "pâle";
    pale.fontSize = 40;
    pale.color = Color::white();
    items.push_back(pale);
    DrawItem small = pale;
    rect(40, 100, 1000, 60, small);
    small.text = "petit";
    small.fontSize = 28;
    small.color = Color::black();
    items.push_back(small);
    // Over the camera: a white text on a half-dark panel reads on both walls.
    DrawItem shade;
    rect(0, 1000, 1080, 200, shade);
    shade.color = {0, 0, 0, 0.75f};
    items.push_back(shade);
    DrawItem overCamera = pale;
    rect(40, 1040, 1000, 80, overCamera);
    overCamera.text = "lisible";
    items.push_back(overCamera);
    DrawItem bare = pale;
    rect(40, 1400, 1000, 80, bare);
    bare.text = "nu";
    items.push_back(bare);

    ::test::ReadabilityMeter meter;
    Measurement desk = meter.measure(items, false, {});
    ASSERT_EQ(desk.texts.size(), 4u);
    EXPECT_LT(desk.texts[0].contrast, 1.3f);  // white on 0.9 grey
    EXPECT_GT(desk.texts[1].contrast, 15.0f); // black on it
    EXPECT_FLOAT_EQ(desk.texts[1].size, 28);
    EXPECT_GT(desk.texts[3].contrast, Figures::kTextContrast); // white on the dark screen

    Measurement camera = meter.measure(items, true, {});
    EXPECT_GT(camera.texts[2].contrast, Figures::kTextContrast);
    EXPECT_LT(camera.texts[3].contrast, 1.1f); // straight on a white wall
    const auto faults = camera.faults();
    EXPECT_TRUE(mentions(faults, "'pâle': text at"));
    EXPECT_TRUE(mentions(faults, "'petit': text of 28 px"));
    EXPECT_TRUE(mentions(faults, "'nu': text at"));
    EXPECT_FALSE(mentions(faults, "'lisible'"));
}

class ReadabilityControls : public ::test::UiWorld {};

// Controls: a small one, and one of the page's own colour.
TEST_F(ReadabilityControls, MeasuresTheirSizeAndTheirContrastAgainstThePage) {
    using namespace engine;
    boxWith<Button>("Small", {500, 500}, {300, 80});
    boxWith<Button>("Faint", {500, 800}, {300, 120})->getComponent<Image>()->color = {0.11f, 0.12f,
                                                                                      0.14f, 1};
    boxWith<Button>("Good", {500, 200}, {300, 120});
    boxWith<Button>("Off", {500, 350}, {30, 30})->interactable = false;
    world.step();
    ::test::ReadabilityMeter meter;
    auto byName = controlsByPath(meter.measure(world, false));
    ASSERT_EQ(byName.size(), 3u); // a control that cannot act is no finger's
    EXPECT_FLOAT_EQ(byName["Canvas/Small"].size, 80);
    EXPECT_LT(byName["Canvas/Faint"].contrast, 1.2f);
    EXPECT_GT(byName["Canvas/Good"].contrast, Figures::kControlContrast);
    EXPECT_GE(byName["Canvas/Good"].size, Figures::kControlSize);
}

// A piece a finger drags, for the meter to find through its collider.
struct Piece : engine::Component, engine::IBeginDragHandler {
    void onBeginDrag(engine::PointerEventData&) override {}
};

// Game pieces and board cells, measured on screen through the camera (100 px a unit
// here): a piece by its collider (which may sit on a child), a grid by its cell.
TEST_F(ReadabilityControls, MeasuresGamePiecesAndBoardCellsThroughTheCamera) {
    using namespace engine;
    SceneObject* cam = world.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0, -10});
    cam->addComponent<Camera>()->orthographicSize = 5;
    SceneObject* piece = world.createObject("Piece");
    piece->addComponent<Piece>();
    piece->transform().setPosition({-2, 1, 0});
    world.createObject("Collider", &piece->transform())
        ->addComponent<BoxCollider2D>()
        ->setSize({1.2f, 1.2f});
    SceneObject* board = world.createObject("Board");
    board->transform().setLocalScale({1.5f, 1.5f, 1});
    world.createObject("Grid", &board->transform())->addComponent<Grid>()->cellSize = {0.6f, 0.6f,
                                                                                       0};
    SceneObject* wall = world.createObject("Wall"); // a collider no finger takes
    wall->addComponent<BoxCollider2D>()->setSize({0.1f, 0.1f});
    world.step();
    ::test::ReadabilityMeter meter;
    Measurement m = meter.measure(world, false);
    auto byName = controlsByPath(m);
    EXPECT_EQ(byName.count("Wall"), 0u);
    EXPECT_NEAR(byName["Piece"].size, 120, 0.5f);
    EXPECT_NEAR(byName["Board/Grid (a cell)"].size, 90, 0.5f); // the board's scale counts
    const auto faults = m.faults();
    EXPECT_TRUE(mentions(faults, "Board/Grid (a cell): control of 90 px"));
    EXPECT_FALSE(mentions(faults, "Board/Grid (a cell): control at")); // the board's look
    EXPECT_FALSE(mentions(faults, "Piece: control of"));
}

// A camera folder of one flat picture, long enough for any script.
struct CameraPicture {
    engine::test::TempFolder folder;
    CameraPicture() {
        cv::Mat wall(240, 320, CV_8UC3, cv::Scalar(200, 205, 210));
        cv::imwrite((folder.path() / "wall.png").string(), wall);
    }
};

struct Screen {
    std::string name;
    Measurement measured;
};

std::vector<std::string> demoScripts() {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(::test::sourceDir() + "/content/demo/scripts"))
        if (e.path().extension() == ".json" && e.path().stem() != "camera_targets")
            out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Plays one script and measures the screen before each step and at its end.
std::vector<Screen> screensOf(const std::string& script, const CameraPicture* camera) {
    std::vector<Screen> out;
    std::ifstream in(::test::sourceDir() + "/content/demo/scripts/" + script);
    auto steps = nlohmann::json::parse(in);
    std::vector<std::pair<double, std::string>> moments;
    for (auto& s : steps) {
        std::string what = s.value("comment", s.value("do", std::string()));
        moments.emplace_back(s.at("at").get<double>(), what);
    }
    ::test::DemoScriptRun run("scripts/" + script);
    std::string error;
    if (!run.load(error)) {
        ADD_FAILURE() << script << ": " << error;
        return out;
    }
    if (camera) {
        engine::ar::vision::CameraFeed feed;
        feed.kind = engine::ar::vision::CameraFeed::Kind::Folder;
        feed.path = camera->folder.path().string();
        feed.rate = 0.01; // the one picture for 100 s
        engine::ar::runtime(run.world())
            .addSource(std::make_unique<engine::ar::vision::CameraTrackingSource>(feed));
    }
    ::test::ReadabilityMeter meter;
    const double end = engine::ticksToSeconds(run.scriptEnd()) + 1.0;
    size_t next = 0;
    const double frame = 1.0 / 60;
    while (run.now() < end) {
        // The frame before a step is the screen the step acts on.
        if (next < moments.size() && run.now() + frame >= moments[next].first - 1e-9) {
            bool shown = engine::ar::vision::CameraTrackingSource::shown(run.world()) != nullptr;
            char at[32];
            std::snprintf(at, sizeof at, "%.2f", moments[next].first);
            out.push_back({script + " @" + at + " " + moments[next].second,
                           meter.measure(run.world(), shown)});
            while (next < moments.size() && run.now() + frame >= moments[next].first - 1e-9)
                ++next;
        }
        run.frame();
    }
    bool shown = engine::ar::vision::CameraTrackingSource::shown(run.world()) != nullptr;
    out.push_back({script + " end", meter.measure(run.world(), shown)});
    return out;
}

void checkScreens(const CameraPicture* camera) {
    std::set<std::string> reported;
    int screens = 0, overCamera = 0;
    for (const std::string& script : demoScripts()) {
        for (const Screen& s : screensOf(script, camera)) {
            ++screens;
            overCamera += s.measured.overCamera;
            float textSize = 1e9f, textContrast = 1e9f, controlSize = 1e9f, controlContrast = 1e9f;
            for (auto& t : s.measured.texts) {
                textSize = std::min(textSize, t.size);
                textContrast = std::min(textContrast, t.contrast);
            }
            for (auto& c : s.measured.controls) {
                controlSize = std::min(controlSize, c.size);
                if (!c.boardCell)
                    controlContrast = std::min(controlContrast, c.contrast);
            }
            const auto faults = s.measured.faults();
            std::printf("%-70.70s %s texts %2zu >=%5.1f px %5.1f:1  controls %2zu >=%6.1f px "
                        "%5.1f:1  %s\n",
                        s.name.c_str(), s.measured.overCamera ? "cam " : "desk",
                        s.measured.texts.size(), textSize, textContrast, s.measured.controls.size(),
                        controlSize, controlContrast, faults.empty() ? "ok" : "FAULTS");
            // Each fault once, with the first screen it shows on.
            for (const auto& f : faults)
                if (reported.insert(f).second)
                    ADD_FAILURE() << s.name << (s.measured.overCamera ? " (camera)" : "") << ": "
                                  << f;
        }
    }
    EXPECT_GT(screens, 300);
    if (camera) {
        EXPECT_GT(overCamera, screens / 2);
    }
}

TEST(DemoReadability, EveryScreenMeetsTheFiguresOnTheDesk) {
    checkScreens(nullptr);
}

TEST(DemoReadability, EveryScreenMeetsTheFiguresOverACameraPicture) {
    CameraPicture camera;
    checkScreens(&camera);
}

} // namespace
