/*
 * Checks when scenes are loaded and what outlives a change of scene. Each scene is registered with
 * a function that builds one root object holding a Marker, and the sceneLoaded handler writes to
 * the same journal as the markers, so the order of both can be compared. loadScene only asks for a
 * load; the next step carries it out.
 */
#include "tests/support/TestWorld.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Marker : Component {
    std::vector<std::string>* j = nullptr;
    std::string tag;
    void awake() override { j->push_back(tag + ":awake"); }
    void start() override { j->push_back(tag + ":start"); }
    void onDestroy() override { j->push_back(tag + ":destroy"); }
};

class Scenes : public test::TestWorld {
protected:
    std::vector<std::string> j;
    void addScene(int index, const std::string& name) {
        // The name is captured by value because the function runs at a later load, when the
        // argument of addScene is gone.
        world.scenes().addScene(index, name, [this, name](World& w, Scene&) {
            auto* m = w.createObject(name + "-root")->addComponent<Marker>();
            // These are set after addComponent although awake uses them, so a scene must hold
            // awake back until its function has returned.
            m->j = &j;
            m->tag = name;
        });
    }
    void SetUp() override {
        addScene(0, "Notice");
        addScene(1, "Experience");
        world.scenes().sceneLoaded.add(
            [this](Scene& s, LoadSceneMode) { j.push_back("loaded " + s.name); });
    }
};

TEST_F(Scenes, LoadHappensAtTheNextFrameBeforeTheFirstUpdates) {
    world.scenes().loadScene(0);
    EXPECT_TRUE(j.empty());
    world.step();
    EXPECT_EQ(j, (std::vector<std::string>{"Notice:awake", "loaded Notice", "Notice:start"}));
    EXPECT_EQ(world.scenes().activeScene()->buildIndex, 0);
}

TEST_F(Scenes, SingleLoadUnloadsTheOldSceneButKeepsPersistentObjects) {
    world.scenes().loadScene("Notice");
    world.step();
    SceneObject* keeper = world.createObject("keeper");
    world.dontDestroyOnLoad(keeper);
    Ref<SceneObject> k(keeper);
    // A Ref, since the object is destroyed with its scene and has to be tested afterwards.
    Ref<SceneObject> old(world.find("Notice-root"));
    j.clear();
    world.scenes().loadScene(1);
    world.step();
    EXPECT_FALSE(old);
    EXPECT_TRUE(k);
    EXPECT_EQ(world.find("keeper"), keeper);
    // The old scene goes before the new one is built, so its destroy is the first entry.
    EXPECT_EQ(j.front(), "Notice:destroy");
    EXPECT_EQ(world.scenes().activeScene()->name, "Experience");
}

TEST_F(Scenes, UnknownSceneIsAnErrorAndNothingHappens) {
    // An unknown index gives null and an error in the log, and leaves no load waiting for the next
    // frame.
    EXPECT_EQ(world.scenes().loadScene(7), nullptr);
    EXPECT_TRUE(log.containsError("build index 7"));
    EXPECT_FALSE(world.scenes().loadPending());
}

} // namespace
