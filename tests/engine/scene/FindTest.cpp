#include "tests/support/TestWorld.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// A type that is not a component: found through a cast across the class tree.
struct Tagged {
    virtual ~Tagged() = default;
};
struct Probe : Component {};
struct TaggedProbe : Probe, Tagged {};
struct Other : Component {};

using Find = test::TestWorld;

std::vector<std::string> names(const std::vector<Probe*>& found) {
    std::vector<std::string> out;
    for (Probe* p : found)
        out.push_back(p->object().name());
    return out;
}

// The answers follow the hierarchy order as objects come, go, move and change
// activation, whether the type was asked for before they came or not.
TEST_F(Find, ObjectsOfTypeKeepHierarchyOrderAsTheWorldChanges) {
    SceneObject* b = world.createObject("b");
    SceneObject* a = world.createObject("a");
    a->addComponent<Probe>();
    b->addComponent<Other>(); // b's probe is its second component, still before its children
    b->addComponent<Probe>();
    EXPECT_EQ(names(world.findObjectsOfType<Probe>()), (std::vector<std::string>{"b", "a"}));
    SceneObject* b2 = world.createObject("b2", &b->transform());
    SceneObject* b1 = world.createObject("b1", &b->transform());
    b1->addComponent<TaggedProbe>();
    b2->addComponent<Probe>();
    b2->addComponent<Other>();
    b1->transform().setAsFirstSibling();
    EXPECT_EQ(names(world.findObjectsOfType<Probe>()),
              (std::vector<std::string>{"b", "b1", "b2", "a"}));
    ASSERT_EQ(world.findObjectsOfType<Tagged>().size(), 1u);
    EXPECT_EQ(dynamic_cast<TaggedProbe*>(world.findObjectsOfType<Tagged>()[0]),
              b1->getComponent<TaggedProbe>());
    b->setActive(false);
    EXPECT_EQ(names(world.findObjectsOfType<Probe>()), (std::vector<std::string>{"a"}));
    EXPECT_EQ(names(world.findObjectsOfType<Probe>(true)),
              (std::vector<std::string>{"b", "b1", "b2", "a"}));
    b->setActive(true);
    a->transform().setAsFirstSibling();
    world.destroyImmediate(b1);
    world.destroy(b2->getComponent<Probe>());
    world.step();
    EXPECT_EQ(names(world.findObjectsOfType<Probe>()), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(world.findObjectsOfType<Tagged>().empty());
    EXPECT_EQ(world.findObjectsOfType<Other>().size(), 2u);
}

TEST_F(Find, ComponentAnswersFollowAddingAndRemoving) {
    SceneObject* o = world.createObject("o");
    EXPECT_EQ(o->getComponent<Probe>(), nullptr);
    auto* tagged = o->addComponent<TaggedProbe>();
    auto* plain = o->addComponent<Probe>();
    EXPECT_EQ(o->getComponent<Probe>(), tagged);
    EXPECT_EQ(o->getComponent<Tagged>(), static_cast<Tagged*>(tagged));
    world.destroyImmediate(tagged);
    EXPECT_EQ(o->getComponent<Probe>(), plain);
    EXPECT_EQ(o->getComponent<Tagged>(), nullptr);
}

// Components that do not override a frame call leave its list; the others keep
// their calls in order, also after being disabled or starting late.
struct Counter : Component {
    std::vector<std::string>* j = nullptr;
    void update() override { j->push_back(name() + ":update"); }
    void start() override { j->push_back(name() + ":start"); }
};

TEST_F(Find, FrameCallsReachOnlyWhoTakesThemInOrder) {
    std::vector<std::string> j;
    SceneObject* late = world.createObject("late");
    late->setActive(false);
    for (const char* n : {"x", "y"}) {
        SceneObject* o = world.createObject(n);
        o->addComponent<Probe>();
        o->addComponent<Counter>()->j = &j;
    }
    late->addComponent<Counter>()->j = &j;
    world.find("x")->getComponent<Counter>()->setEnabled(false);
    world.step();
    EXPECT_EQ(j, (std::vector<std::string>{"y:start", "y:update"}));
    j.clear();
    world.find("x")->getComponent<Counter>()->setEnabled(true);
    late->setActive(true);
    world.step();
    EXPECT_EQ(j, (std::vector<std::string>{"x:start", "late:start", "x:update", "y:update",
                                           "late:update"}));
}

} // namespace
