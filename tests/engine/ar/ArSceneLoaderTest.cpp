/*
 * Checks that a scene holding an ArSceneLoader brings in the AR scene beside itself, once per
 * visit, however often `Load` is called.
 */
#include "engine/ar/ArSceneLoader.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class ArScene : public test::TestWorld {
protected:
    int arLoads = 0;
    void SetUp() override {
        world.scenes().addScene(1, "Experience", [](World& w, Scene&) {
            w.createObject("AR View")->addComponent<ar::ArSceneLoader>();
        });
        world.scenes().addScene(2, "AR", [this](World& w, Scene&) {
            ++arLoads;
            w.createObject("Target");
        });
    }
};

TEST_F(ArScene, OpensBesideTheCurrentSceneOnce) {
    world.scenes().loadScene(1);
    frames(1);
    world.findObjectOfType<ar::ArSceneLoader>()->Load(); // under way: not asked again
    frames(2);
    EXPECT_EQ(arLoads, 1);
    EXPECT_EQ(world.scenes().activeScene()->buildIndex, 1);
    // Two scenes loaded with index 1 still active shows that the AR scene was added and did not
    // replace the current one.
    EXPECT_EQ(world.scenes().loadedScenes().size(), 2u);
    world.findObjectOfType<ar::ArSceneLoader>()->Load(); // loaded: not again
    frames(1);
    EXPECT_EQ(arLoads, 1);
    // Coming back to the experience opens it again.
    world.scenes().loadScene(1);
    frames(3);
    EXPECT_EQ(arLoads, 2);
}

} // namespace
