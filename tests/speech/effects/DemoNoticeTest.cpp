// The text effects, pool and key shortcuts of the demo's notice scene, as a run shows them.
#include "engine/content/Pack.h"
#include "engine/culture/CultureSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/pools/PoolManager.h"
#include "framework/variables/IntVariable.h"
#include "speech/effects/UIImageFlickering.h"
#include "tests/support/TestWorld.h"

#include <cstdlib>
#include <filesystem>

using namespace game;

namespace {

// The environment variable wins when it is set. Otherwise the path starts from this source file's
// folder, tests/speech/effects, and three steps up reach the root that holds content/demo.
std::string demoPack() {
    if (const char* s = std::getenv("ROOMQUEST_SOURCE_DIR"))
        return std::string(s) + "/content/demo";
    return (std::filesystem::path(__FILE__).parent_path() / "../../../content/demo").string();
}

struct DemoNotice : test::TestWorld {
    std::unique_ptr<engine::content::Pack> pack;
    // Network state, language and clock are set before the pack is loaded, so its first frame
    // already sees them. If loading fails, the assertion ends SetUp and the test body does not
    // run.
    void SetUp() override {
        // Online: the notice scene stays.
        device().reachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        device().language = engine::SystemLanguage::French;
        world.system<engine::CultureSystem>().pinClock(
            *engine::DateTime::fromParts(2026, 12, 23, 14, 5, 9));
        std::vector<engine::content::LoadError> errors;
        pack = engine::content::Pack::load(world, demoPack(), errors);
        ASSERT_TRUE(pack) << (errors.empty() ? "no pack" : errors.front().text());
        pack->start(world);
        frames(1);
    }
    std::string text(const char* object) {
        engine::SceneObject* o = world.find(object);
        EXPECT_NE(o, nullptr) << object;
        return o ? o->getComponent<engine::Text>()->text : "";
    }
    // Down for one frame and up for one, so that each call is a new press.
    void press(engine::KeyCode key) {
        world.input().keyDown(key);
        frames(1);
        world.input().keyUp(key);
        frames(1);
    }
};

} // namespace

TEST_F(DemoNotice, DateInCapitalsAndTypedLinesOneAfterTheOther) {
    EXPECT_EQ(text("Date"), "MERCREDI 23 DÉCEMBRE 2026");
    // After half a second the first line is partly typed and the second still empty; four seconds
    // later both are whole.
    advance(0.5);
    EXPECT_NE(text("Welcome"), "");
    EXPECT_NE(text("Welcome"), "Bienvenue dans les salles !");
    EXPECT_EQ(text("Instructions"), "");
    advance(4);
    EXPECT_EQ(text("Welcome"), "Bienvenue dans les salles !");
    EXPECT_EQ(text("Instructions"), "Coupez le réseau de l'appareil pour commencer.");
    // No error may be logged from loading to the last typed letter.
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(DemoNotice, SpaceShowsAPooledSparkAndFiveStopTheFlicker) {
    auto* sparks = world.assets().get<PoolManager>("extras/sparks");
    ASSERT_NE(sparks, nullptr);
    press(engine::KeyCode::Space);
    ASSERT_TRUE(sparks->pooledObjects);
    // Read right after the press, which lasts two frames, so the spark has not yet gone back.
    EXPECT_EQ(sparks->pooledObjects->at("extras/spark").size(), 2u); // three made, one out
    advance(1);
    EXPECT_EQ(sparks->pooledObjects->at("extras/spark").size(), 3u); // back after its delay

    auto* icon = world.find("Offline Icon");
    ASSERT_NE(icon, nullptr);
    auto* flicker = icon->getComponent<UIImageFlickering>();
    // Four more presses after the first bring the counter to 5, which disables the flicker and
    // leaves the icon white.
    for (int i = 0; i < 4; ++i)
        press(engine::KeyCode::Space);
    EXPECT_EQ(world.assets().get<IntVariable>("extras/sparkCount")->Value(), 5);
    EXPECT_FALSE(flicker->enabled());
    EXPECT_EQ(icon->getComponent<engine::Image>()->color, engine::Color::white());
    EXPECT_EQ(log.errorCount(), 0u);
}
