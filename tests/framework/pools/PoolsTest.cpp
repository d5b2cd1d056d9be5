/*
 * Drives the object pools and spawners through a live test world. A test builds templates with
 * tmpl(), lists them in a pool asset, then takes objects out and gives them back while reading the
 * pool's containers directly. In PoolManager the template's name is the key that links a request,
 * its instances and their return. Objects waiting in a pool are inactive and sit in a list used
 * from its back; taking one removes it from the list and activates it. The later tests cover a
 * timed return, two components that spawn from templates, and the same pool operations called by
 * name through the content registry.
 */
#include "engine/content/Registry.h"
#include "engine/ui/Image.h"
#include "framework/pools/ImagePoolManager.h"
#include "framework/pools/PoolManager.h"
#include "framework/pools/ReturnToPoolAfter.h"
#include "framework/pools/SpawnEventListener.h"
#include "framework/pools/SpwanAtPos.h"
#include "tests/support/TestWorld.h"

#include <functional>
#include <set>

using namespace game;
using engine::SceneObject;

namespace {

// Templates and pools made here belong to the fixture's world, so tests keep plain pointers to
// them and do not delete them.
class Pools : public test::TestWorld {
protected:
    // A template whose root is named `rootName` and gets `extra` on it.
    engine::ObjectTemplate* tmpl(const std::string& id, std::string rootName = {},
                                 std::function<void(SceneObject&)> extra = {}) {
        auto* t = world.assets().create<engine::ObjectTemplate>(id);
        // PoolManager finds templates by this name, so RequireObject("A") depends on it, not on
        // the name of the root object.
        t->setName(id);
        if (rootName.empty())
            rootName = id;
        // Captures by value, because the builder runs long after tmpl() has returned and its
        // parameters are gone.
        t->builder = [rootName, extra](engine::World& w, engine::Transform* parent) {
            SceneObject* o = w.createObject(rootName, parent);
            // Calling an empty std::function throws, so templates without extra set-up skip this
            // step.
            if (extra)
                extra(*o);
            return o;
        };
        return t;
    }
    PoolManager* pools(std::vector<ObjectToPool> entries) {
        // The entries are filled in only after the asset exists, so nothing is built here. The
        // instances come from Init() or from the first RequireObject().
        auto* p = world.assets().create<PoolManager>("pools");
        p->setName("pools");
        p->objectsToPool = std::move(entries);
        return p;
    }
};

} // namespace

TEST_F(Pools, InitPreparesNamedInactiveInstancesUnderTheMainPool) {
    // The root is named differently from the template, so that the name check below can tell which
    // of the two an instance takes.
    auto* a = tmpl("A", "A root");
    auto* b = tmpl("B");
    auto* p = pools({{a, 2}, {b, 0}});
    p->Init();
    ASSERT_TRUE(p->mainPool);
    EXPECT_EQ(p->mainPool->name(), "pools_MainPool");
    ASSERT_EQ(p->pooledObjects->count("A"), 1u);
    // A count of 0 leaves no entry at all for B, not an empty list, so at("B") would throw here.
    EXPECT_EQ(p->pooledObjects->count("B"), 0u);
    const auto& list = p->pooledObjects->at("A");
    ASSERT_EQ(list.size(), 2u);
    for (const auto& o : list) {
        EXPECT_EQ(o->name(), "A"); // named after the template, not its root
        EXPECT_FALSE(o->activeSelf());
        EXPECT_EQ(o->transform().parent(), &p->mainPool->transform());
    }
    // B had nothing prepared, but its template is listed, so an instance is made on demand. It
    // gets the same name and parent as a prepared one, and is already active.
    SceneObject* newB = p->RequireObject("B");
    ASSERT_NE(newB, nullptr);
    EXPECT_EQ(newB->name(), "B");
    EXPECT_TRUE(newB->activeSelf());
    EXPECT_EQ(newB->transform().parent(), &p->mainPool->transform());
    // No listed template has this name, so the answer is null and nothing is created.
    EXPECT_EQ(p->RequireObject("C"), nullptr);
}

TEST_F(Pools, LastReturnedIsFirstHandedOut) {
    // With a count of 0 both requests below have to create, which gives two distinct objects whose
    // return order is then known.
    auto* p = pools({{tmpl("A"), 0}});
    SceneObject* x = p->RequireObject("A"); // builds the pool lazily
    SceneObject* y = p->RequireObject("A");
    ASSERT_TRUE(x && y && x != y);
    p->ReturnObject(x);
    // The list is now x, y. Requests take from the back, so y comes out before x.
    p->ReturnObject(y);
    EXPECT_FALSE(y->activeSelf());
    EXPECT_EQ(p->RequireObject("A"), y);
    EXPECT_TRUE(y->activeSelf());
    EXPECT_EQ(p->RequireObject("A"), x);

    // An object no template is named after is left as it is.
    SceneObject* stranger = world.createObject("Z");
    p->ReturnObject(stranger);
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_EQ(stranger->transform().parent(), nullptr);
}

TEST_F(Pools, InstancesDestroyedWhilePooledAreSkipped) {
    auto* p = pools({{tmpl("A"), 2}});
    p->Init();
    // The back element is the one the next request would take, so destroying it forces the pool to
    // step over a dead reference and fall back to the front one.
    SceneObject* last = p->pooledObjects->at("A").back().get();
    SceneObject* first = p->pooledObjects->at("A").front().get();
    world.destroyImmediate(last);
    EXPECT_EQ(p->RequireObject("A"), first);
    // The main pool went (with its scene): the pool is built again.
    world.destroyImmediate(p->mainPool.get());
    SceneObject* fresh = p->RequireObject("A");
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeSelf());
    // The rebuild prepares 2 instances again and the request takes 1, which leaves 1. The dead
    // references from before are not counted.
    EXPECT_EQ(p->pooledObjects->at("A").size(), 1u);
}

TEST_F(Pools, BasePoolHandsOutComponentsLastInFirstOut) {
    auto* img = tmpl("Spark", {}, [](SceneObject& o) { o.addComponent<engine::Image>(); });
    auto* pool = world.assets().create<ImagePoolManager>("sparks");
    pool->setName("sparks");
    pool->obj = img;
    pool->nbrToInit = 2;
    // Init() is not called: the first request prepares nbrToInit = 2 instances and hands one out,
    // so 1 is left in the pool.
    engine::Image* one = pool->RequireObject();
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(one->object().activeSelf());
    EXPECT_EQ(pool->mainPoolPlacement->name(), "sparks_MainPool");
    EXPECT_EQ(pool->pool->size(), 1u);
    engine::Image* two = pool->RequireObject();
    engine::Image* three = pool->RequireObject(); // empty: a fresh, unrecorded one
    ASSERT_TRUE(two && three);
    EXPECT_TRUE(pool->pool->empty());
    // An instance created while the pool was empty can be returned like the prepared ones. The
    // pool becomes three, two, so two is handed out first.
    pool->ReturnObject(three);
    // This overload takes the scene object, looks up the pooled component on it and reports by its
    // result whether it was accepted.
    EXPECT_TRUE(pool->ReturnObject(&two->object()));
    EXPECT_EQ(pool->RequireObject(), two);
    EXPECT_EQ(pool->RequireObject(), three);
    EXPECT_FALSE(pool->ReturnObject(world.createObject("no image")));
    // The cast picks the overload; a bare nullptr would fit both the component and the scene
    // object version.
    EXPECT_FALSE(pool->ReturnObject(static_cast<SceneObject*>(nullptr)));

    // CreateNew() reads obj at the time of the call, so swapping the template takes effect at
    // once. This one has no Image, which gives null and a logged error.
    pool->obj = tmpl("Plain");
    EXPECT_EQ(pool->CreateNew(), nullptr);
    EXPECT_TRUE(log.containsError("has no component of the pooled type"));
}

TEST_F(Pools, ReturnToPoolAfterWaitsFromEachEnable) {
    // The pool is created empty first because the template's set-up has to capture it; the
    // template is then added to objectsToPool below.
    auto* p = pools({});
    auto* fx = tmpl("Fx", {}, [p](SceneObject& o) {
        auto* r = o.addComponent<ReturnToPoolAfter>();
        r->manager = p;
        r->delay = 1.0f;
    });
    p->objectsToPool = {{fx, 0}};
    SceneObject* o = p->RequireObject("Fx");
    advance(0.6);
    o->setActive(false);
    o->setActive(true); // the wait starts again
    advance(0.6);
    EXPECT_TRUE(o->activeSelf());
    // 1.2 s have passed since the first enable at the check above, but only 0.6 s since the
    // second. These 0.5 s bring that to 1.1 s, past the delay of 1.
    advance(0.5);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(p->pooledObjects->at("Fx").size(), 1u);
    // The timed return puts the same instance in the list, so it is handed out again instead of a
    // new one.
    EXPECT_EQ(p->RequireObject("Fx"), o);
    EXPECT_TRUE(o->activeSelf());
}

TEST_F(Pools, SpawnerTakesPointsInTurnOrAtRandom) {
    auto* thing = tmpl("Thing");
    // Components added inside a batch are not started until endBatch(), so their fields can be
    // filled in first.
    world.beginBatch();
    SceneObject* spawnerObject = world.createObject("spawner");
    auto* s = spawnerObject->addComponent<SpwanAtPos>();
    s->toSpawn = thing;
    for (int i = 0; i < 3; ++i) {
        SceneObject* point = world.createObject("p" + std::to_string(i));
        point->transform().setPosition({float(i) * 10, 0, 0});
        s->spawnPoints.emplace_back(point);
    }
    world.endBatch();
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        SceneObject* o = s->Spawn();
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->transform().parent(), &spawnerObject->transform());
        xs.push_back(o->transform().position().x);
    }
    // Three points and four spawns: the index runs 0, 1, 2 and wraps to 0, leaving 1 as the next
    // one.
    EXPECT_EQ(xs, (std::vector<float>{0, 10, 20, 0}));
    EXPECT_EQ(s->actualIndex, 1);

    s->isRandom = true;
    std::set<float> seen;
    // With even draws, the chance that 60 of them miss one of three points is below one in a
    // billion, so the exact set below is a stable check.
    for (int i = 0; i < 60; ++i)
        seen.insert(s->Spawn()->transform().position().x);
    EXPECT_EQ(seen, (std::set<float>{0, 10, 20}));
    // Random spawns leave the turn index alone, so switching back continues where the sequence
    // stopped.
    EXPECT_EQ(s->actualIndex, 1);

    // An index outside the points is reported and taken back into range.
    s->isRandom = false;
    s->actualIndex = 7;
    // 7 is wrapped by the number of points: 7 % 3 = 1, the point at x = 10. The index then moves
    // on to 2.
    EXPECT_EQ(s->Spawn()->transform().position().x, 10);
    EXPECT_EQ(s->actualIndex, 2);
    EXPECT_TRUE(log.containsError("actualIndex 7 is outside the 3 spawn points"));

    s->spawnPoints.clear();
    EXPECT_EQ(s->Spawn(), nullptr);
}

TEST_F(Pools, SpawnEventPacksCreateAtOnceOrAfterTheirDelay) {
    auto* ev = world.assets().create<GameEvent>("ev");
    auto* thing = tmpl("Thing");
    world.beginBatch();
    SceneObject* root = world.createObject("root");
    root->transform().setPosition({100, 0, 0});
    SceneObject* holder = world.createObject("holder", &root->transform());
    holder->transform().setLocalPosition({5, 0, 0});
    auto* l = holder->addComponent<SpawnEventListener>();
    l->eventPacks.resize(3);
    l->eventPacks[0].Event = ev;
    // This pack keeps the default space and parenting, so it lands at (1, 2, 0) in the world
    // although the holder stands at x = 105.
    l->eventPacks[0].spawnTemplate = thing;
    l->eventPacks[0].position.ConstantValue = {1, 2, 0};
    l->eventPacks[0].rotation.ConstantValue = {0, 0, 90};
    l->eventPacks[1].Event = ev;
    l->eventPacks[1].spawnTemplate = thing;
    l->eventPacks[1].worldSpace = false;
    // The new object goes under the holder's parent, as a sibling of the holder, which is why it
    // is found below as child 1 of root.
    l->eventPacks[1].parented = true;
    l->eventPacks[1].position.ConstantValue = {1, 0, 0};
    l->eventPacks[1].delay = 1.0f;
    l->eventPacks[2].Event = ev; // no template: ignored
    world.endBatch();
    // Two, not three: a pack without a template does not register with the event.
    EXPECT_EQ(ev->listenerCount(), 2u);

    const size_t before = world.objectCount();
    ev->Raise();
    EXPECT_EQ(world.objectCount(), before + 1); // in the same call as the raise
    SceneObject* first = world.find("Thing");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().position(), (engine::Vec3{1, 2, 0}));
    EXPECT_NEAR(first->transform().eulerAngles().z, 90, 1e-3);
    advance(0.9);
    EXPECT_EQ(world.objectCount(), before + 1);
    // 0.9 s is short of the delay of 1 s; this step brings the total to 1.1 s.
    advance(0.2);
    ASSERT_EQ(world.objectCount(), before + 2);
    ASSERT_EQ(root->transform().childCount(), 2);
    SceneObject& second = root->transform().child(1)->object();
    // The offset is taken from the holder, not from the parent: 100 + 5 + 1 = 106.
    EXPECT_EQ(second.transform().position(), (engine::Vec3{106, 0, 0}));

    l->setEnabled(false);
    EXPECT_EQ(ev->listenerCount(), 0u);
}

TEST_F(Pools, CallbackListsReachEveryOperationOfThePools) {
    using engine::content::Arg;
    using engine::content::Registry;
    // Calls an operation by its registered name, as a callback list stored in content would. One
    // name can have several overloads, such as ReturnObject on ImagePoolManager, so each candidate
    // is tried until one accepts the arguments. False means that none did.
    const auto call = [](const char* type, void* self, const char* op, std::vector<Arg> args) {
        const auto* info = Registry::instance().find(type);
        // The lambda returns a value, so ASSERT_NE, which needs a void function, cannot be used;
        // the null case is left by hand.
        EXPECT_NE(info, nullptr) << type;
        if (!info)
            return false;
        for (auto& [o, base] : Registry::instance().ops(*info, op, self))
            if (o->call(base, args))
                return true;
        return false;
    };
    auto* p = pools({{tmpl("A"), 0}});
    EXPECT_TRUE(call("PoolManager", p, "CreateNew", {std::string("A")}));
    EXPECT_TRUE(call("PoolManager", p, "Init", {}));
    EXPECT_TRUE(call("PoolManager", p, "RequireObject", {std::string("A")}));
    SceneObject* a = world.find("A");
    ASSERT_NE(a, nullptr);
    // Object arguments are passed as engine::Object*, and the operation narrows them to the type
    // it needs.
    EXPECT_TRUE(call("PoolManager", p, "ReturnObject", {static_cast<engine::Object*>(a)}));
    EXPECT_TRUE(call("PoolManager", p, "AddToPool", {static_cast<engine::Object*>(a)}));

    auto* img = tmpl("Spark", {}, [](SceneObject& o) { o.addComponent<engine::Image>(); });
    auto* pool = world.assets().create<ImagePoolManager>("sparks");
    pool->obj = img;
    EXPECT_TRUE(call("ImagePoolManager", pool, "CreateNew", {}));
    EXPECT_TRUE(call("ImagePoolManager", pool, "Init", {}));
    EXPECT_TRUE(call("ImagePoolManager", pool, "RequireObject", {}));
    EXPECT_TRUE(call("ImagePoolManager", pool, "ReturnObject",
                     {static_cast<engine::Object*>(world.find("Spark"))}));
    // Only the returned instance is recorded. What CreateNew() made earlier did not enter the
    // pool.
    EXPECT_EQ(pool->pool->size(), 1u);
}
