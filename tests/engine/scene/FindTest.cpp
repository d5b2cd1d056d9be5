/*
 * Checks how the world finds components and systems by type, and which components get its frame
 * calls. The tests repeat a query after adding, moving, deactivating or destroying something, so
 * an answer kept from before the change would show up as wrong. Results are expected in hierarchy
 * order, which the tests make differ from the order of creation. Change counts are checked too,
 * since kept answers are renewed by them.
 */
#include "tests/support/TestWorld.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A type that is not a component: found through a cast across the class tree.
struct Tagged {
    // The virtual destructor makes the type polymorphic, which dynamic_cast needs to get from a
    // Tagged pointer back to the component.
    virtual ~Tagged() = default;
};
struct Probe : Component {};
// Being both a Probe and a Tagged, it must turn up in queries for either type.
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
    // a got its probe first, but b was created first and so leads among the roots.
    EXPECT_EQ(names(world.findObjectsOfType<Probe>()), (std::vector<std::string>{"b", "a"}));
    SceneObject* b2 = world.createObject("b2", &b->transform());
    SceneObject* b1 = world.createObject("b1", &b->transform());
    b1->addComponent<TaggedProbe>();
    b2->addComponent<Probe>();
    b2->addComponent<Other>();
    // b1 was created after b2; this puts it ahead, after an answer for Probe has already been
    // given.
    b1->transform().setAsFirstSibling();
    EXPECT_EQ(names(world.findObjectsOfType<Probe>()),
              (std::vector<std::string>{"b", "b1", "b2", "a"}));
    ASSERT_EQ(world.findObjectsOfType<Tagged>().size(), 1u);
    EXPECT_EQ(dynamic_cast<TaggedProbe*>(world.findObjectsOfType<Tagged>()[0]),
              b1->getComponent<TaggedProbe>());
    b->setActive(false);
    // Deactivating b hides its children as well. Passing true, as below, includes inactive objects
    // without changing the order.
    EXPECT_EQ(names(world.findObjectsOfType<Probe>()), (std::vector<std::string>{"a"}));
    EXPECT_EQ(names(world.findObjectsOfType<Probe>(true)),
              (std::vector<std::string>{"b", "b1", "b2", "a"}));
    b->setActive(true);
    a->transform().setAsFirstSibling();
    world.destroyImmediate(b1);
    // This destroy waits for the end of the frame, unlike the immediate one above, so a step is
    // needed before the list is read.
    world.destroy(b2->getComponent<Probe>());
    world.step();
    EXPECT_EQ(names(world.findObjectsOfType<Probe>()), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(world.findObjectsOfType<Tagged>().empty());
    // b and b2 each still hold an Other: b2 lost just its probe.
    EXPECT_EQ(world.findObjectsOfType<Other>().size(), 2u);
}

TEST_F(Find, ComponentAnswersFollowAddingAndRemoving) {
    SceneObject* o = world.createObject("o");
    EXPECT_EQ(o->getComponent<Probe>(), nullptr);
    auto* tagged = o->addComponent<TaggedProbe>();
    auto* plain = o->addComponent<Probe>();
    // The first matching component in order of adding is returned, and a derived type counts as a
    // match.
    EXPECT_EQ(o->getComponent<Probe>(), tagged);
    // The cast moves the pointer to the Tagged part of the object, so this also checks that
    // getComponent returns the adjusted address.
    EXPECT_EQ(o->getComponent<Tagged>(), static_cast<Tagged*>(tagged));
    world.destroyImmediate(tagged);
    EXPECT_EQ(o->getComponent<Probe>(), plain);
    EXPECT_EQ(o->getComponent<Tagged>(), nullptr);
}

// The kept lists of components by type follow adding and removing; the first of a type
// that passes a test is the first in hierarchy order, whichever came first.
TEST_F(Find, ListsByTypeAndTheFirstThatPassesFollowTheWorld) {
    SceneObject* o = world.createObject("o");
    // Asks anew on each call. The callback gets the component both as Tagged and as Component, and
    // the latter is what can be compared with the pointers below.
    auto list = [&] {
        std::vector<Component*> out;
        o->forEachComponentOf<Tagged>([&](Tagged&, Component& c) { out.push_back(&c); });
        return out;
    };
    EXPECT_TRUE(list().empty());
    auto* first = o->addComponent<TaggedProbe>();
    auto* plain = o->addComponent<Probe>();
    auto* second = o->addComponent<TaggedProbe>();
    EXPECT_EQ(list(), (std::vector<Component*>{first, second}));
    world.destroyImmediate(first);
    EXPECT_EQ(list(), (std::vector<Component*>{second}));

    SceneObject* later = world.createObject("later");
    SceneObject* earlier = world.createObject("earlier");
    // Created last but moved to the front: the order is now earlier, o, later.
    earlier->transform().setAsFirstSibling();
    auto* a = later->addComponent<Probe>();
    auto* b = earlier->addComponent<Probe>();
    auto notTagged = [](const Probe& p) { return dynamic_cast<const Tagged*>(&p) == nullptr; };
    EXPECT_EQ(world.findFirstObjectOfType<Probe>(notTagged), b);
    b->object().setActive(false);
    // With b inactive, o comes next. Its remaining TaggedProbe fails the test, so its plain probe
    // is the answer.
    EXPECT_EQ(world.findFirstObjectOfType<Probe>(notTagged), plain);
    world.destroyImmediate(o);
    EXPECT_EQ(world.findFirstObjectOfType<Probe>(notTagged), a);
    // Inactive objects count here, which puts b first again.
    EXPECT_EQ(world.findFirstObjectOfType<Probe>(notTagged, true), b);
    EXPECT_EQ(world.findFirstObjectOfType<Probe>([](const Probe&) { return false; }), nullptr);
}

// Components that do not override a frame call leave its list; the others keep
// their calls in order, also after being disabled or starting late.
struct Counter : Component {
    std::vector<std::string>* j = nullptr;
    // The expected entries show that name() gives the name of the object, so one type serves for
    // several objects.
    void update() override { j->push_back(name() + ":update"); }
    void start() override { j->push_back(name() + ":start"); }
};

TEST_F(Find, FrameCallsReachOnlyWhoTakesThemInOrder) {
    std::vector<std::string> j;
    SceneObject* late = world.createObject("late");
    // Deactivated before it has a component, so its Counter waits for the activation further down.
    late->setActive(false);
    for (const char* n : {"x", "y"}) {
        SceneObject* o = world.createObject(n);
        o->addComponent<Probe>();
        // Setting j after adding is early enough, because start and update are not called before
        // the next step.
        o->addComponent<Counter>()->j = &j;
    }
    late->addComponent<Counter>()->j = &j;
    // Disabled before its first frame, x gets neither start nor update, and its start is still
    // owed when it is enabled.
    world.find("x")->getComponent<Counter>()->setEnabled(false);
    world.step();
    EXPECT_EQ(j, (std::vector<std::string>{"y:start", "y:update"}));
    j.clear();
    world.find("x")->getComponent<Counter>()->setEnabled(true);
    late->setActive(true);
    world.step();
    // Starts that are owed run before the first update of the frame. x updates ahead of y although
    // it started later, so its place in the order was kept; y is not started again.
    EXPECT_EQ(j, (std::vector<std::string>{"x:start", "late:start", "x:update", "y:update",
                                           "late:update"}));
}

// The active-and-enabled flag each component keeps, and the world's counts of changes
// that kept look-up answers and layer filters rely on, follow every change.
TEST_F(Find, ActiveFlagsAndChangeCountsFollowEveryChange) {
    SceneObject* parent = world.createObject("parent");
    SceneObject* off = world.createObject("off");
    off->setActive(false);
    SceneObject* child = world.createObject("child", &parent->transform());
    auto* probe = child->addComponent<Probe>();
    // One row of the table: a change, the probe's flag after it, and whether each of the two
    // counts must move.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool activeAndEnabled;
        bool lookupsChange;
        bool layersChange;
    };
    // The rows build on each other, so their order matters: "made a root" gives true because it
    // takes the child out from under off. Enabling and disabling the component leave the look-up
    // count alone, while activation, parenting, adding and destroying change it.
    const Step steps[] = {
        {"disabled", [&] { probe->setEnabled(false); }, false, false, false},
        {"enabled", [&] { probe->setEnabled(true); }, true, false, false},
        {"parent off", [&] { parent->setActive(false); }, false, true, false},
        {"parent on", [&] { parent->setActive(true); }, true, true, false},
        {"under an inactive parent", [&] { child->transform().setParent(&off->transform()); },
         false, true, false},
        {"made a root", [&] { child->transform().setParent(nullptr); }, true, true, false},
        {"a component added", [&] { child->addComponent<Other>(); }, true, true, false},
        {"moved",
         [&] {
             child->transform().setPosition({1, 2, 3});
         },
         true, false, false},
        {"layer changed", [&] { child->setLayer(5); }, true, false, true},
        {"same layer", [&] { child->setLayer(5); }, true, false, false},
        {"another object destroyed", [&] { world.destroyImmediate(off); }, true, true, false},
        {"destroyed", [&] { world.destroyImmediate(probe); }, false, true, false},
    };
    // The last row destroys the probe. The Ref then reads as unset, where a plain pointer would
    // dangle.
    Ref<Probe> kept(probe);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Both counts are read right before the change and compared just for being different, so
        // one change may raise a count by more than one.
        const uint64_t lookups = world.lookupVersion(), layers = world.layerVersion();
        s.change();
        if (kept)
            EXPECT_EQ(kept->isActiveAndEnabled(), s.activeAndEnabled);
        else
            EXPECT_FALSE(s.activeAndEnabled);
        EXPECT_EQ(world.lookupVersion() != lookups, s.lookupsChange);
        EXPECT_EQ(world.layerVersion() != layers, s.layersChange);
    }
}

// Systems are made on first use, once per type, and found again without a search.
struct FirstSystem : WorldSystem {
    explicit FirstSystem(World&) {}
};
struct SecondSystem : WorldSystem {
    // Asks for another system while this one is still being made, so the world must allow one
    // creation inside another.
    explicit SecondSystem(World& w) : first(w.system<FirstSystem>()) {}
    FirstSystem& first;
};

TEST_F(Find, SystemsAreMadeOnceAndFoundAgain) {
    // findSystem only looks and gives null for a system not made yet; system() makes it.
    EXPECT_EQ(world.findSystem<SecondSystem>(), nullptr);
    SecondSystem& second = world.system<SecondSystem>();
    EXPECT_EQ(world.findSystem<SecondSystem>(), &second);
    EXPECT_EQ(&world.system<SecondSystem>(), &second);
    // FirstSystem was made by the constructor of SecondSystem, and asking for it directly must not
    // make a second one.
    EXPECT_EQ(&world.system<FirstSystem>(), &second.first);
    // Systems belong to a world: this one starts with none and makes its own.
    World other;
    EXPECT_EQ(other.findSystem<FirstSystem>(), nullptr);
    EXPECT_NE(&other.system<FirstSystem>(), &second.first);
    EXPECT_EQ(world.findSystem<FirstSystem>(), &second.first);
}

} // namespace
