/*
 * Writes small content packs into temporary folders, loads them into a world and checks what comes
 * out: assets, scenes, templates and callbacks, or the errors of a broken pack. Three types
 * registered here stand for an asset defined in JSON, an asset made from a file and a component,
 * and the packs name their fields and operations. Each test starts from the same small base pack
 * and writes over it or adds to it. Scene objects are looked up only after the pack has been
 * started and a frame has run. Broken packs are rows of a table, each loaded from a fresh folder
 * into a fresh world.
 */
#include "engine/content/Pack.h"
#include "engine/input/Camera.h"
#include "engine/media/VideoClip.h"
#include "engine/scene/ObjectTemplate.h"
#include "framework/variables/LongVariable.h"
#include "tests/engine/content/PackLoad.h"
#include "tests/support/TestWorld.h"

#include <fstream>
#include <functional>
#include <sys/stat.h>

using namespace engine;
using namespace engine::content;

namespace {

// An asset that can refer to others in two ways: through next, and through callback entries. onHit
// takes its arguments from the content, while onCount hands on the number it is invoked with.
struct PkCounter : Asset {
    int count = 0;
    float scale = 1;
    // Content gives an id here and the loader puts in the pointer. It stays null when the field is
    // left out.
    PkCounter* next = nullptr;
    CallbackList<> onHit;
    CallbackList<int> onCount;
    // The start value -2 means onEnable has not run, and -1 means it ran with no next. The member
    // is not registered as a field, so content cannot set it.
    int seenAtEnable = -2; // next's count when enabled: every asset has its fields by then
    void onEnable() override { seenAtEnable = next ? next->count : -1; }
    void Add(int n) { count += n; }
};

// A file asset: made from a pack file, loaded once however often it is named.
struct PkNote : Asset {
    // Holds the first line of the file, without its line end.
    std::string text;
};

// Has one field for each kind of reference content can write: a file of the pack, a scene object,
// an asset by id, a component on an object, and a template. Assets are held by plain pointer,
// things of the scene through Ref.
struct PkProbe : Component {
    PkNote* note = nullptr;
    Ref<SceneObject> other;
    PkCounter* counter = nullptr;
    // Written as an object path together with a type, since a path alone names the object and not
    // one of its components.
    Ref<PkProbe> peer;
    ObjectTemplate* spawn = nullptr;
    CallbackList<> onHit;
    bool flag = false;
    // Taken once in awake, so a counter that was filled in later would still leave it false. That
    // makes the order of filling fields and calling awake visible to a test.
    bool counterSetAtAwake = false;
    void awake() override { counterSetAtAwake = counter != nullptr; }
    void SetFlag(bool f) { flag = f; }
};

} // namespace

// The strings are the names used in the JSON. A name that is not registered is an error there, as
// the "unknown field" and "unknown operation" cases show, so renaming one here means changing the
// packs below too.
ROOMQUEST_REGISTER(PkCounter, "PkCounter") {
    t.field("count", &PkCounter::count);
    t.field("scale", &PkCounter::scale);
    t.field("next", &PkCounter::next);
    t.field("onHit", &PkCounter::onHit);
    t.field("onCount", &PkCounter::onCount);
    t.op("Add", &PkCounter::Add);
}
ROOMQUEST_REGISTER(PkNote, "PkNote") {
    // Makes the asset from the path of a file. Returning null refuses the file, and the text put
    // in error ends up in the load error: "cannot load PkNote 'empty.txt': the note is empty".
    t.fromFile([](const std::string& path, std::string& error) -> std::unique_ptr<Asset> {
        std::ifstream in(path);
        auto note = std::make_unique<PkNote>();
        // getline drops the line end, so "hello\n" gives "hello". A file that is empty, starts
        // with a blank line or does not open leaves the text empty and is refused below.
        std::getline(in, note->text);
        if (note->text.empty()) {
            error = "the note is empty";
            return nullptr;
        }
        return note;
    });
}
// flag and counterSetAtAwake are left out on purpose of the fields: the tests read them as
// results, and content changes flag only through the SetFlag operation.
ROOMQUEST_REGISTER(PkProbe, "PkProbe") {
    t.field("note", &PkProbe::note);
    t.field("other", &PkProbe::other);
    t.field("counter", &PkProbe::counter);
    t.field("peer", &PkProbe::peer);
    t.field("spawn", &PkProbe::spawn);
    t.field("onHit", &PkProbe::onHit);
    t.op("SetFlag", &PkProbe::SetFlag);
}

namespace {

// Names folders rather than files, so a test can add an asset, a scene fragment or a template by
// writing a file into the right folder. Tests that need other lists replace the whole project
// file.
const char* kProject = R"({"scenes": [{"name": "Main", "buildIndex": 0, "files": "scenes/main"}],
    "assets": "assets", "templates": "templates"})";

// The smallest pack that loads: one asset, one scene, no templates.
void writeBase(const test::PackFolder& pack) {
    pack.write("project.json", kProject);
    // Tests count on "a" starting at 1: adding 3 gives 4 in one of them and adding 2 gives 3 in
    // another.
    pack.write("assets/a.json", R"({"assets": [{"id": "a", "type": "PkCounter", "count": 1}]})");
    // Files written later to the same path replace this one. Tests that keep it refer to the
    // object as "Root" from other files.
    pack.write("scenes/main/00.json",
               R"({"objects": [{"name": "Root", "components": [{"type": "PkProbe"}]}]})");
    pack.write("templates/t.json", R"({"templates": []})");
}

// Adds nothing to the shared fixture but a suite name. GoogleTest makes a new fixture for each
// test, so each one has its own folder, world and error list.
class PackTest : public test::PackLoad {};

// Loads assets that refer to each other across files and in both directions of definition, then
// follows the references by invoking the callbacks. No scene is started, because assets are usable
// as soon as the load returns.
TEST_F(PackTest, AssetsGetTheirFieldsAndAreEnabledTogether) {
    writeBase(pack);
    // "z" is defined after "b" but b's onEnable already sees z's fields.
    pack.write("assets/b.json", R"({"assets": [
        {"id": "b", "type": "PkCounter", "name": "Bee", "next": "z",
         "onHit": [{"target": "z", "op": "Add", "arg": 5}], "onCount": [{"target": "a", "op": "Add"}]},
        {"id": "z", "type": "PkCounter", "count": 7}]})");
    auto p = load();
    ASSERT_TRUE(p) << allErrors();
    auto* b = world.assets().get<PkCounter>("b");
    auto* z = world.assets().get<PkCounter>("z");
    ASSERT_TRUE(b && z);
    EXPECT_EQ(b->name(), "Bee");
    // "z" has no "name" in its file, so its name is its id.
    EXPECT_EQ(z->name(), "z");
    // 7 is z's count from the file. A value of 0 would mean that b was enabled before z had its
    // fields, and -1 that next was still unset.
    EXPECT_EQ(b->seenAtEnable, 7);
    EXPECT_TRUE(b->isEnabled());
    b->onHit.invoke();
    // The entry carries its own argument, so invoking without one adds 5 to z's 7.
    EXPECT_EQ(z->count, 12);
    b->onCount.invoke(3);
    // This entry has no "arg", so the 3 given to invoke is passed on and a goes from 1 to 4.
    EXPECT_EQ(world.assets().get<PkCounter>("a")->count, 4);
}

// Builds one scene from three files, one of them in a subfolder, and follows references between
// them. It then makes two objects from a template whose inner reference must stay within each
// copy.
TEST_F(PackTest, ScenesAreBuiltOnLoadFromTheirFragmentsInFileNameOrder) {
    writeBase(pack);
    // Written before the nested file but expected after it, so the order of writing cannot pass
    // for the order of names.
    pack.write("scenes/main/10-later.json", R"({"objects": [{"name": "Later"}]})");
    // Button refers to Root, which is defined in 00.json: object paths span all fragments of the
    // scene, not just the file they are written in.
    pack.write("scenes/main/05/05-nested.json", R"({"objects": [
        {"name": "Panel", "tag": "UI", "layer": 5, "active": false,
         "transform": {"position": [1, 2, 3], "rotation": [0, 0, 90], "scale": [2, 2, 1]},
         "children": [{"name": "Button", "components": [
            {"type": "PkProbe", "enabled": false, "other": "Root", "counter": "a",
             "peer": {"object": "Root", "type": "PkProbe"}, "spawn": "ball",
             "onHit": [{"target": {"object": "Root", "type": "PkProbe"}, "op": "SetFlag", "arg": true},
                       {"target": "a", "op": "Add", "arg": 2}]}]}]}]})");
    // Paths in a template start at the template's own root, so "Ball/Trail" does not depend on
    // where the copy is placed in the scene.
    pack.write("templates/t.json", R"({"templates": [{"id": "ball", "object": {"name": "Ball",
        "components": [{"type": "PkProbe", "other": "Ball/Trail"}], "children": [{"name": "Trail"}]}}]})");
    auto p = load();
    ASSERT_TRUE(p) << allErrors();
    p->start(world);
    frames(1);
    Scene* scene = world.scenes().activeScene();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->name, "Main");
    ASSERT_EQ(scene->roots.size(), 3u); // 00, 05-nested, 10-later
    EXPECT_EQ(scene->roots[0]->name(), "Root");
    EXPECT_EQ(scene->roots[1]->name(), "Panel");
    EXPECT_EQ(scene->roots[2]->name(), "Later");
    SceneObject* panel = scene->roots[1];
    EXPECT_EQ(panel->tag(), "UI");
    EXPECT_EQ(panel->layer(), 5);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_NEAR(panel->transform().localPosition().y, 2.0f, 1e-6);
    EXPECT_NEAR(panel->transform().localEulerAngles().z, 90.0f, 1e-3);
    EXPECT_NEAR(panel->transform().localScale().x, 2.0f, 1e-6);
    auto* button = panel->transform().child(0)->object().getComponent<PkProbe>();
    auto* rootProbe = scene->roots[0]->getComponent<PkProbe>();
    ASSERT_TRUE(button && rootProbe);
    // The component is disabled and its parent is inactive, yet its references are filled in like
    // those of any other.
    EXPECT_FALSE(button->enabled());
    EXPECT_EQ(button->other.get(), scene->roots[0]);
    EXPECT_EQ(button->peer.get(), rootProbe);
    EXPECT_EQ(button->counter, world.assets().get<PkCounter>("a"));
    // Both entries run although the component is disabled: the first sets Root's flag, the second
    // adds 2 to a's 1.
    button->onHit.invoke();
    EXPECT_TRUE(rootProbe->flag);
    EXPECT_EQ(world.assets().get<PkCounter>("a")->count, 3);

    // Templates are built on instantiation, references inside them resolved.
    auto* tmpl = world.assets().get<ObjectTemplate>("ball");
    ASSERT_TRUE(tmpl);
    EXPECT_EQ(button->spawn, tmpl);
    SceneObject* ball = world.instantiate(*tmpl);
    ASSERT_TRUE(ball);
    auto* probe = ball->getComponent<PkProbe>();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->other.get(), &ball->transform().child(0)->object());
    // A second copy shows that references are resolved per copy. Were the first result shared,
    // ball2 would point at the Trail of the first ball.
    SceneObject* ball2 = world.instantiate(*tmpl);
    EXPECT_NE(ball2, ball);
    EXPECT_EQ(ball2->getComponent<PkProbe>()->other.get(), &ball2->transform().child(0)->object());
}

// Places a template inside another and both in a scene, checking what a placement may override,
// what it adds, and that paths and references reach through the levels.
TEST_F(PackTest, ScenesAndTemplatesPlaceTemplates) {
    writeBase(pack);
    // post holds a lamp renamed "Top", so the Bulb inside it is two levels below the placed
    // object.
    pack.write("templates/t.json", R"({"templates": [
        {"id": "lamp", "object": {"name": "Lamp", "components": [{"type": "PkProbe", "counter": "a"}],
                                  "children": [{"name": "Bulb"}]}},
        {"id": "post", "object": {"name": "Post", "children": [{"template": "lamp", "name": "Top"}]}}]})");
    // The first placement changes name and position, the second keeps the template's name, is
    // inactive and brings a child. The probe's path "Left/Top/Bulb" uses the names given on
    // placement, not "Post" or "Lamp".
    pack.write("scenes/main/00.json", R"({"objects": [
        {"template": "post", "name": "Left", "transform": {"position": [-1, 0, 0]}},
        {"template": "post", "active": false, "children": [{"name": "Sign"}]},
        {"name": "Probe", "components": [{"type": "PkProbe", "other": "Left/Top/Bulb"}]}]})");
    auto p = load();
    ASSERT_TRUE(p) << allErrors();
    p->start(world);
    frames(1);
    Scene* scene = world.scenes().activeScene();
    ASSERT_EQ(scene->roots.size(), 3u);
    SceneObject* left = scene->roots[0];
    EXPECT_EQ(left->name(), "Left");
    EXPECT_FLOAT_EQ(left->transform().position().x, -1.0f);
    Transform* top = left->transform().find("Top");
    ASSERT_TRUE(top);
    EXPECT_EQ(top->object().getComponent<PkProbe>()->counter, world.assets().get<PkCounter>("a"));
    // Holds two templates deep as well: the asset reference was there before awake ran.
    EXPECT_TRUE(top->object().getComponent<PkProbe>()->counterSetAtAwake);
    EXPECT_EQ(world.find("Probe")->getComponent<PkProbe>()->other.get(),
              &top->find("Bulb")->object());
    SceneObject* second = scene->roots[1];
    EXPECT_EQ(second->name(), "Post");
    EXPECT_FALSE(second->activeSelf());
    // Children written at the placement are added to those of the template and do not replace
    // them.
    EXPECT_EQ(second->transform().childCount(), 2); // Top from the template, Sign added
}

// A component may use its references in awake, so the loader has to fill them in first. The test
// also loads the scene a second time, to show that building it is repeatable.
TEST_F(PackTest, ReferencesAreSetBeforeTheCreatedCallsRun) {
    writeBase(pack);
    pack.write(
        "scenes/main/00.json",
        R"({"objects": [{"name": "Root", "components": [{"type": "PkProbe", "counter": "a"}]}]})");
    auto p = load();
    ASSERT_TRUE(p) << allErrors();
    p->start(world);
    frames(1);
    auto* probe = world.find("Root")->getComponent<PkProbe>();
    EXPECT_TRUE(probe->counterSetAtAwake);
    // Loading the scene again builds fresh objects from the same files.
    world.scenes().loadScene("Main");
    // A frame is run after the request before Root is looked up again.
    frames(1);
    EXPECT_NE(world.find("Root")->getComponent<PkProbe>(), nullptr);
    // The second build must not complain either, for instance about names or references left from
    // the first.
    EXPECT_EQ(log.errorCount(), 0u);
}

// A target with a path alone is the scene object itself; with a "type" it is that component on the
// object. SetActive and SetEnabled are not registered by the types of this test, so they have to
// work on engine objects and components as they are.
TEST_F(PackTest, CallbacksReachSceneObjectsAndEveryComponent) {
    writeBase(pack);
    pack.write("scenes/main/00.json", R"({"objects": [
        {"name": "Root", "components": [{"type": "PkProbe", "onHit": [
            {"target": {"object": "Root/Lamp"}, "op": "SetActive", "arg": false},
            {"target": {"object": "Root/Cam", "type": "Camera"}, "op": "SetEnabled", "arg": false}]}],
         "children": [{"name": "Lamp"}, {"name": "Cam", "components": [{"type": "Camera"}]}]}]})");
    auto p = load();
    ASSERT_TRUE(p) << allErrors();
    p->start(world);
    frames(1);
    SceneObject* root = world.find("Root");
    root->getComponent<PkProbe>()->onHit.invoke();
    // Lamp is child 0 and Cam is child 1, in the order of the file.
    EXPECT_FALSE(root->transform().child(0)->object().activeSelf());
    EXPECT_FALSE(root->transform().child(1)->object().getComponent<Camera>()->enabled());
}

// The two paths spell the same file differently. They must lead to one asset, so changes made
// through one component's note are seen through the other's.
TEST_F(PackTest, FilesNamedByContentAreLoadedOnce) {
    writeBase(pack);
    pack.write("notes/hello.txt", "hello\n");
    pack.write("scenes/main/00.json", R"({"objects": [
        {"name": "A", "components": [{"type": "PkProbe", "note": "notes/hello.txt"}]},
        {"name": "B", "components": [{"type": "PkProbe", "note": "notes/./hello.txt"}]}]})");
    auto p = load();
    ASSERT_TRUE(p) << allErrors();
    p->start(world);
    frames(1);
    auto* a = world.find("A")->getComponent<PkProbe>()->note;
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text, "hello");
    // Compares pointers, not texts: two separate notes would both say "hello" and go unnoticed.
    EXPECT_EQ(world.find("B")->getComponent<PkProbe>()->note, a);
    // Counts the notes in the world as well, so a second copy that nobody points to would also
    // fail the test.
    EXPECT_EQ(world.assets().all<PkNote>().size(), 1u);
}

// The pack is sound but for one dangling id. Even its good parts, asset "a" and scene "Main", must
// not be left in the world, so that a corrected pack can be loaded into the same world later.
TEST_F(PackTest, APackWithErrorsLeavesTheWorldAsItWas) {
    writeBase(pack);
    pack.write("assets/b.json",
               R"({"assets": [{"id": "b", "type": "PkCounter", "next": "nobody"}]})");
    // Taken before the load, because the test needs no assumption about which assets a new world
    // holds.
    size_t before = world.assets().size();
    EXPECT_FALSE(load());
    EXPECT_EQ(world.assets().size(), before);
    EXPECT_FALSE(world.scenes().hasScene(0));
    EXPECT_EQ(world.objectCount(), 0u);
}

// The first load succeeds and the second meets its own scene and asset. load() clears the errors
// first, so what is searched here comes from the second load. Both clashes are reported at once,
// each with its place in the pack.
TEST_F(PackTest, APackLoadsOnceIntoAWorld) {
    writeBase(pack);
    ASSERT_TRUE(load()) << allErrors();
    EXPECT_FALSE(load());
    EXPECT_NE(allErrors().find(
                  "project.json: /scenes/0/name: the world already has a scene named 'Main'"),
              std::string::npos)
        << allErrors();
    EXPECT_NE(allErrors().find(
                  "assets/a.json: /assets/0/id: duplicate asset id 'a' (already in the world)"),
              std::string::npos)
        << allErrors();
}

// Shows three ways to list files: a file by its path, a pattern whose "*" stands for one folder,
// and "**" for folders at any depth. A folder that a pattern matches is itself listed with its
// subfolders, which is how deep/s.json is found.
TEST_F(PackTest, FoldersAndPatternsListFilesWithoutEditingTheProject) {
    writeBase(pack);
    pack.write("project.json",
               R"({"scenes": [{"name": "Main", "buildIndex": 0, "files": ["scenes/main"]}],
        "assets": ["assets/a.json", "areas/*/assets", "extra/**/*.json"]})");
    pack.write("areas/games/assets/g.json", R"({"assets": [{"id": "g", "type": "PkCounter"}]})");
    pack.write("areas/speech/assets/deep/s.json",
               R"({"assets": [{"id": "s", "type": "PkCounter"}]})");
    pack.write("extra/one/two/x.json", R"({"assets": [{"id": "x", "type": "PkCounter"}]})");
    // Does not end in .json, so the pattern passes it by. Were it read, the load would fail on
    // text that is not JSON.
    pack.write("extra/readme.txt", "not content");
    auto p = load();
    ASSERT_TRUE(p) << allErrors();
    for (const char* id : {"a", "g", "s", "x"})
        EXPECT_NE(world.assets().find(id), nullptr) << id;
}

// Adds a new kind of content file that makes PkCounter assets, without a change to the loader. The
// first pack has a duplicate id and the second is good, and both go into the same world.
TEST_F(PackTest, OtherKindsOfFilesPlugInByRegistration) {
    // Has to come before load(), since the project file below uses "widgets" as a member and the
    // loader must know it by then.
    registerFileKind({"widgets", "test widgets", 50, [](const Node& root, PackContext& ctx) {
                          auto list = root.member("widgets");
                          // A file without the list simply gives no assets.
                          for (size_t i = 0; list && i < list->size(); ++i) {
                              auto w = list->at(i);
                              auto asset = std::make_unique<PkCounter>();
                              asset->count = static_cast<int>(w->member("n")->number());
                              // Fields first, references among them, then the id: a
                              // refused asset must outlive the fixups that point into it.
                              if (auto next = w->member("next"))
                                  Codec<PkCounter*>::read(*next, asset->next, ctx);
                              // Hands the asset over to the context, so asset must not be used
                              // after this line. The node passed first is the place that errors
                              // about the asset point to.
                              ctx.addAsset(*w, w->member("id")->text(), std::move(asset));
                          }
                      }});
    writeBase(pack);
    pack.write("project.json",
               R"({"scenes": [{"name": "Main", "buildIndex": 0, "files": "scenes/main"}],
        "assets": "assets", "widgets": "w"})");
    // The second widget takes the id of the base asset "a" and also has a reference. It is refused
    // with a reference still to be filled in, the case the order of the calls above is for.
    pack.write("w/w.json",
               R"({"widgets": [{"id": "w1", "n": 4}, {"id": "a", "n": 1, "next": "w1"}]})");
    auto p = load();
    EXPECT_FALSE(p);
    // Exactly one error: the refused widget's own reference to w1 must not add another.
    ASSERT_EQ(errors.size(), 1u) << allErrors();
    EXPECT_EQ(errors[0].where, "w/w.json: /widgets/1");
    EXPECT_NE(errors[0].message.find("duplicate asset id 'a'"), std::string::npos);
    // The refused load left the world unchanged, so the same world can take the corrected pack.
    pack.write("w/w.json", R"({"widgets": [{"id": "w1", "n": 4}]})");
    p = load();
    ASSERT_TRUE(p) << allErrors();
    EXPECT_EQ(world.assets().get<PkCounter>("w1")->count, 4);
}

// ---- broken packs ------------------------------------------------------------------

struct Broken {
    // Printed with any failure of the case, to tell the rows apart.
    const char* what;
    // A path that the base pack has replaces that file; any other path adds one.
    std::vector<std::pair<const char*, const char*>> files; // written over the base pack
    const char* where;                                      // "file: /pointer"
    const char* message;                                    // part of the message
    // Runs after the files are written, for what text files cannot express, such as links and
    // FIFOs. The default lets the other rows leave it out.
    std::function<void(const test::PackFolder&)> setup = {};
};

// Makes a FIFO at a path of the pack.
std::function<void(const test::PackFolder&)> fifoAt(const char* relative) {
    // Opening a FIFO for reading blocks until something writes to it. The loader therefore has to
    // look at the kind of file before opening it, or the case would hang instead of failing. The
    // path is captured as a pointer, which is fine for the string literals given here.
    return [relative](const test::PackFolder& p) {
        ::mkfifo((std::filesystem::path(p.path()) / relative).c_str(), 0600);
    };
}

// Each row breaks the base pack in one way and says where the error must be placed and what it
// must say. The place is the file and a JSON pointer with indices from 0: the second asset's count
// is /assets/1/count. Errors of a callback entry mostly point at the entry, as in onHit/0, and
// those of a file that is not JSON name the file alone.
const std::vector<Broken>& brokenPacks() {
    // Some places need a second look. In the template loop, a1 holds b1 and b1 holds a1, so the
    // error is at the child of b1, index 1, where the loop closes. A bad reference in a template
    // is reported in the template's file, even when a scene places the template twice. For a
    // mistyped path the message suggests full paths that end the same way: "X/Y" gets both 'S/X/Y'
    // and 'T/X/Y'. File lists that leave the pack are reported in the project file.
    static const std::vector<Broken> cases = {
        {"malformed JSON",
         {{"assets/a.json", R"({"assets": [{"id": "a",]})"}},
         "assets/a.json",
         "parse error at line 1"},
        {"a member given twice",
         {{"assets/a.json",
           R"({"assets": [{"id": "a", "type": "PkCounter"}, {"id": "b", "type": "PkCounter", "count": 1,
            "count": 2}]})"}},
         "assets/a.json: /assets/1/count",
         "member 'count' is given twice"},
        {"a missing file named by a field",
         {{"scenes/main/00.json",
           R"({"objects": [{"name": "R", "components": [{"type": "PkProbe", "note": "n.txt"}]}]})"}},
         "scenes/main/00.json: /objects/0/components/0/note",
         "missing file 'n.txt'"},
        {"a file named by a field outside the pack",
         {{"scenes/main/00.json",
           R"({"objects": [{"name": "R", "components": [{"type": "PkProbe", "note": "../../etc/hostname"}]}]})"}},
         "scenes/main/00.json: /objects/0/components/0/note",
         "leaves the pack"},
        {"a file that cannot be loaded",
         {{"empty.txt", ""},
          {"scenes/main/00.json",
           R"({"objects": [{"name": "R", "components": [{"type": "PkProbe", "note": "empty.txt"}]}]})"}},
         "scenes/main/00.json: /objects/0/components/0/note",
         "cannot load PkNote 'empty.txt': the note is empty"},
        {"malformed project file", {{"project.json", "{"}}, "project.json", "parse error"},
        {"unknown type",
         {{"assets/a.json", R"({"assets": [{"id": "a", "type": "Nope"}]})"}},
         "assets/a.json: /assets/0/type",
         "unknown type 'Nope'"},
        {"unknown field",
         {{"assets/a.json", R"({"assets": [{"id": "a", "type": "PkCounter", "cont": 1}]})"}},
         "assets/a.json: /assets/0/cont",
         "unknown field 'cont' of PkCounter"},
        {"wrong kind of value",
         {{"assets/a.json", R"({"assets": [{"id": "a", "type": "PkCounter", "count": "1"}]})"}},
         "assets/a.json: /assets/0/count",
         "expected an integer, found a text"},
        {"dangling asset reference",
         {{"assets/a.json", R"({"assets": [{"id": "a", "type": "PkCounter", "next": "b"}]})"}},
         "assets/a.json: /assets/0/next",
         "no asset with id 'b'"},
        {"reference to an asset of another type",
         {{"scenes/main/00.json",
           R"({"objects": [{"name": "R", "components": [{"type": "PkProbe", "spawn": "a"}]}]})"}},
         "scenes/main/00.json: /objects/0/components/0/spawn",
         "asset 'a' is a PkCounter, not a ObjectTemplate"},
        {"duplicate id",
         {{"assets/b.json", R"({"assets": [{"id": "a", "type": "PkCounter"}]})"}},
         "assets/b.json: /assets/0/id",
         "duplicate asset id 'a' (first defined at assets/a.json: /assets/0/id)"},
        {"an asset without id",
         {{"assets/a.json", R"({"assets": [{"type": "PkCounter"}]})"}},
         "assets/a.json: /assets/0",
         "an asset needs an \"id\""},
        {"a component as an asset",
         {{"assets/a.json", R"({"assets": [{"id": "a", "type": "PkProbe"}]})"}},
         "assets/a.json: /assets/0/type",
         "'PkProbe' is not an asset"},
        {"path leaving the pack",
         {{"project.json", R"({"scenes": [{"name": "M", "buildIndex": 0, "files": "../x"}]})"}},
         "project.json: /scenes/0/files",
         "path '../x' leaves the pack"},
        {"absolute path",
         {{"project.json", R"({"scenes": [{"name": "M", "buildIndex": 0, "files": "/etc"}]})"}},
         "project.json: /scenes/0/files",
         "absolute path '/etc'"},
        {"hidden climb in a pattern",
         {{"project.json",
           R"({"scenes": [{"name": "M", "buildIndex": 0, "files": "scenes/../../*.json"}]})"}},
         "project.json: /scenes/0/files",
         "leaves the pack"},
        {"symbolic link leading out",
         {{"project.json", R"({"scenes": [{"name": "M", "buildIndex": 0, "files": "scenes/main"}],
            "assets": "assets/link.json"})"}},
         "project.json: /assets",
         "leaves the pack (through a symbolic link)",
         [](const test::PackFolder& p) {
             // The path itself lies inside the pack, so checking its text is not enough: the link
             // has to be followed to see that it leads out. The base pack has already made the
             // assets folder that the link is put into.
             std::filesystem::create_symlink("/etc/hostname",
                                             std::filesystem::path(p.path()) / "assets/link.json");
         }},
        {"symbolic link inside a listed folder",
         {},
         "project.json: /assets",
         "leaves the pack (through a symbolic link)",
         [](const test::PackFolder& p) {
             // Here nothing names the link. The unchanged project lists the assets folder, and the
             // link is met while its files are gathered, so the check must cover found files as
             // well as named ones.
             std::filesystem::create_symlink("/etc/hostname",
                                             std::filesystem::path(p.path()) / "assets/out.json");
         }},
        {"missing file",
         {{"project.json", R"({"scenes": [{"name": "M", "buildIndex": 0, "files": "scenes/main"}],
            "assets": "assets/none.json"})"}},
         "project.json: /assets",
         "missing file 'assets/none.json'"},
        {"unknown member of the project",
         {{"project.json", R"({"scenes": [], "asets": "assets"})"}},
         "project.json: /asets",
         "unknown member 'asets' of the project file"},
        {"no start scene",
         {{"project.json", R"({"scenes": [{"name": "M", "files": "scenes/main"}]})"}},
         "project.json: /",
         "no start scene"},
        {"start scene that does not exist",
         {{"project.json",
           R"({"scenes": [{"name": "M", "buildIndex": 0, "files": "scenes/main"}], "startScene": "X"})"}},
         "project.json: /startScene",
         "no such scene"},
        {"two scenes with one build index",
         {{"project.json", R"({"scenes": [{"name": "M", "buildIndex": 0, "files": "scenes/main"},
                                          {"name": "N", "buildIndex": 0, "files": "scenes/other"}]})"},
          {"scenes/other/a.json", R"({"objects": []})"}},
         "project.json: /scenes/1/buildIndex",
         "build index 0 is taken by scene 'M'"},
        {"a gap in the build indices",
         {{"project.json", R"({"scenes": [{"name": "M", "buildIndex": 0, "files": "scenes/main"},
                                          {"name": "N", "buildIndex": 2, "files": "scenes/other"}]})"},
          {"scenes/other/a.json", R"({"objects": []})"}},
         "project.json: /scenes",
         "1 is missing"},
        {"a file in two scenes",
         {{"project.json", R"({"scenes": [{"name": "M", "buildIndex": 0, "files": "scenes/main"},
                                          {"name": "N", "files": "scenes/main/00.json"}]})"}},
         "project.json: /scenes/1/files",
         "listed both as a fragment of scene 'M'"},
        {"unknown component type",
         {{"scenes/main/00.json",
           R"({"objects": [{"name": "R", "components": [{"type": "Nope"}]}]})"}},
         "scenes/main/00.json: /objects/0/components/0/type",
         "unknown type 'Nope'"},
        {"a misspelt type",
         {{"scenes/main/00.json",
           R"({"objects": [{"name": "R", "components": [{"type": "PkProbr"}]}]})"}},
         "scenes/main/00.json: /objects/0/components/0/type",
         "unknown type 'PkProbr' (did you mean 'PkProbe'?)"},
        {"an asset type as a component",
         {{"scenes/main/00.json",
           R"({"objects": [{"name": "R", "components": [{"type": "PkCounter"}]}]})"}},
         "scenes/main/00.json: /objects/0/components/0/type",
         "'PkCounter' is not a component"},
        {"dangling object path",
         {{"scenes/main/00.json",
           R"({"objects": [{"name": "R", "components": [{"type": "PkProbe", "other": "R/X"}]}]})"}},
         "scenes/main/00.json: /objects/0/components/0/other",
         "no scene object at path 'R/X'"},
        {"a path written from the component's own object",
         {{"scenes/main/00.json", R"({"objects": [{"name": "R", "children": [{"name": "A",
            "components": [{"type": "PkProbe", "other": "B"}], "children": [{"name": "B"}]}]}]})"}},
         "scenes/main/00.json: /objects/0/children/0/components/0/other",
         "no scene object at path 'B' (paths start at a root object of the scene or template); "
         "did you mean 'R/A/B'?"},
        {"a path that two roots end with",
         {{"scenes/main/00.json", R"({"objects": [{"name": "R", "components": [{"type": "PkProbe",
            "other": "X/Y"}]}, {"name": "S", "children": [{"name": "X", "children": [{"name": "Y"}]}]},
            {"name": "T", "children": [{"name": "X", "children": [{"name": "Y"}]}]}]})"}},
         "scenes/main/00.json: /objects/0/components/0/other",
         "no scene object at path 'X/Y' (paths start at a root object of the scene or template); "
         "did you mean 'S/X/Y' or 'T/X/Y'?"},
        {"component missing on the object",
         {{"scenes/main/00.json", R"({"objects": [{"name": "R", "components": [{"type": "PkProbe",
            "onHit": [{"target": {"object": "R", "type": "Camera"}, "op": "SetFlag"}]}]}]})"}},
         "scenes/main/00.json: /objects/0/components/0/onHit/0",
         "scene object 'R' has no Camera"},
        {"unknown operation",
         {{"scenes/main/00.json", R"({"objects": [{"name": "R", "components": [{"type": "PkProbe",
            "onHit": [{"target": "a", "op": "Fly"}]}]}]})"}},
         "scenes/main/00.json: /objects/0/components/0/onHit/0",
         "PkCounter has no operation 'Fly'"},
        {"wrong static argument",
         {{"scenes/main/00.json", R"({"objects": [{"name": "R", "components": [{"type": "PkProbe",
            "onHit": [{"target": "a", "op": "Add", "arg": "two"}]}]}]})"}},
         "scenes/main/00.json: /objects/0/components/0/onHit/0",
         "PkCounter.Add(int) does not take this argument"},
        {"scene object without a name",
         {{"scenes/main/00.json", R"({"objects": [{"tag": "x"}]})"}},
         "scenes/main/00.json: /objects/0",
         "a scene object needs a \"name\""},
        {"unknown member of a scene object",
         {{"scenes/main/00.json", R"({"objects": [{"name": "R", "colour": 1}]})"}},
         "scenes/main/00.json: /objects/0/colour",
         "unknown member 'colour' of a scene object"},
        {"layer out of range",
         {{"scenes/main/00.json", R"({"objects": [{"name": "R", "layer": 40}]})"}},
         "scenes/main/00.json: /objects/0/layer",
         "layer 40 is outside 0..31"},
        {"bad transform",
         {{"scenes/main/00.json",
           R"({"objects": [{"name": "R", "transform": {"position": [1]}}]})"}},
         "scenes/main/00.json: /objects/0/transform/position",
         "expected a vector [x, y, z]"},
        {"error inside a template",
         {{"templates/t.json", R"({"templates": [{"id": "t", "object": {"name": "T",
            "components": [{"type": "PkProbe", "other": "T/Nope"}]}}]})"}},
         "templates/t.json: /templates/0/object/components/0/other",
         "no scene object at path 'T/Nope'"},
        {"a template that holds itself",
         {{"templates/t.json",
           R"({"templates": [{"id": "a1", "object": {"name": "A", "children": [{"template": "b1"}]}},
                                                {"id": "b1", "object": {"name": "B", "children": [{"template": "a1"}]}}]})"}},
         "templates/t.json: /templates/1/object/children/0/template",
         "template 'a1' contains itself"},
        {"an unknown template",
         {{"scenes/main/00.json", R"({"objects": [{"template": "nope"}]})"}},
         "scenes/main/00.json: /objects/0/template",
         "no template with id 'nope'"},
        {"an asset that is no template",
         {{"scenes/main/00.json", R"({"objects": [{"template": "a"}]})"}},
         "scenes/main/00.json: /objects/0/template",
         "asset 'a' is not an object template"},
        {"an error inside a template placed in a scene",
         {{"templates/t.json", R"({"templates": [{"id": "t", "object": {"name": "T",
            "components": [{"type": "PkProbe", "counter": "zz"}]}}]})"},
          {"scenes/main/00.json", R"({"objects": [{"template": "t"}, {"template": "t"}]})"}},
         "templates/t.json: /templates/0/object/components/0/counter",
         "no asset with id 'zz'"},
        {"template given in an asset file",
         {{"assets/a.json", R"({"assets": [{"id": "a", "type": "ObjectTemplate"}]})"}},
         "assets/a.json: /assets/0/type",
         "object templates are defined in template files"},
        {"a scene object written as an asset id",
         {{"scenes/main/00.json", R"({"objects": [{"name": "R", "components": [{"type": "PkProbe",
            "onHit": [{"target": "R", "op": "SetActive", "arg": true}]}]}]})"}},
         "scenes/main/00.json: /objects/0/components/0/onHit/0",
         "no asset with id 'R' (write a scene object as"},
        {"a number beyond the range of a double",
         {{"assets/a.json", R"({"assets": [{"id": "a", "type": "PkCounter", "scale": 1e999}]})"}},
         "assets/a.json: /assets/0/scale",
         "the number 1e999 is beyond the range of a double"},
        {"a negative number beyond the range of a double in the project file",
         {{"project.json", R"({"scenes": [], "startScene": -1e999})"}},
         "project.json: /startScene",
         "the number -1e999 is beyond the range of a double"},
        {"an integer beyond 64 bits",
         {{"assets/a.json",
           R"({"assets": [{"id": "a", "type": "PkCounter", "count": 18446744073709551615}]})"}},
         "assets/a.json: /assets/0/count",
         "integer 18446744073709551615 is out of range (-2147483648 to 2147483647)"},
        {"a member given twice at the top of a file",
         {{"assets/a.json", R"({"assets": [], "assets": []})"}},
         "assets/a.json: /assets",
         "member 'assets' is given twice"},
        {"a FIFO named as a content file",
         {{"project.json", R"({"scenes": [{"name": "M", "buildIndex": 0, "files": "scenes/main"}],
            "assets": "assets/pipe.json"})"}},
         "assets/pipe.json",
         "'assets/pipe.json' is a FIFO, not a regular file",
         fifoAt("assets/pipe.json")},
        {"a FIFO named as a file asset",
         {{"scenes/main/00.json",
           R"({"objects": [{"name": "R", "components": [{"type": "PkProbe", "note": "n.txt"}]}]})"}},
         "scenes/main/00.json: /objects/0/components/0/note",
         "'n.txt' is a FIFO, not a regular file",
         fifoAt("n.txt")},
        {"a folder named as a file asset",
         {{"notes/x.txt", "x"},
          {"scenes/main/00.json",
           R"({"objects": [{"name": "R", "components": [{"type": "PkProbe", "note": "notes"}]}]})"}},
         "scenes/main/00.json: /objects/0/components/0/note",
         "'notes' is a folder, not a regular file"},
        {"a particle rate of Infinity",
         {{"scenes/main/00.json", R"({"objects": [{"name": "R", "components": [
            {"type": "ParticleSystem", "rateOverTime": "Infinity"}]}]})"}},
         "scenes/main/00.json: /objects/0/components/0/rateOverTime",
         "expected a rate from 0 to 1000000 particles a second, found inf"},
        {"a particle rate of NaN",
         {{"scenes/main/00.json", R"({"objects": [{"name": "R", "components": [
            {"type": "ParticleSystem", "rateOverTime": "NaN"}]}]})"}},
         "scenes/main/00.json: /objects/0/components/0/rateOverTime",
         "expected a rate from 0 to 1000000 particles a second, found nan"},
        {"a particle rate of 1e30",
         {{"scenes/main/00.json", R"({"objects": [{"name": "R", "components": [
            {"type": "ParticleSystem", "rateOverTime": 1e30}]}]})"}},
         "scenes/main/00.json: /objects/0/components/0/rateOverTime",
         "expected a rate from 0 to 1000000 particles a second, found 1e+30"},
        {"scene objects are not reachable from assets",
         {{"assets/a.json",
           R"({"assets": [{"id": "a", "type": "PkCounter", "onHit": [{"target": {"object": "Root"},
            "op": "SetFlag"}]}]})"}},
         "assets/a.json: /assets/0/onHit/0",
         "no scene object at path 'Root'"},
    };
    // The table is built on the first call and shared from then on, so callers get a reference and
    // must not expect to change it.
    return cases;
}

// Runs the whole table and goes on after a failed row, since the checks are EXPECT and the trace
// names the row.
TEST_F(PackTest, EveryKindOfBrokenPackIsReportedWithFileAndPointer) {
    for (const Broken& c : brokenPacks()) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop, so the folder is deleted at the end of each round and no file
        // of one case reaches the next.
        test::PackFolder broken;
        // The base goes first; the files of the case then replace parts of it.
        writeBase(broken);
        for (auto& [file, text] : c.files)
            broken.write(file, text);
        if (c.setup)
            c.setup(broken);
        // A new world per case keeps clashes with earlier packs out of the errors.
        World w;
        std::vector<LoadError> errs;
        EXPECT_FALSE(Pack::load(w, broken.path(), errs));
        bool found = false;
        std::string all;
        for (auto& e : errs) {
            all += e.text() + "\n";
            // One and the same error has to match both the place, in full, and a part of the
            // message. Other errors beside it are allowed, as one mistake can cause several.
            found = found || (e.where == c.where && e.message.find(c.message) != std::string::npos);
        }
        EXPECT_TRUE(found) << "wanted " << c.where << ": ..." << c.message << "...\ngot:\n" << all;
    }
}

// Goes to the limits of 64-bit and int fields and then just past them. A loader that reads each
// number as a double would pass for small values and go wrong here.
TEST_F(PackTest, IntegersAreReadAsIntegersUpToTheLimitsOfTheirField) {
    writeBase(pack);
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; read as one it
    // would become 9007199254740992. The other two are the ends of the 64-bit range. 1e3 is
    // written as a float but is a whole number, so an integer field takes it.
    pack.write("assets/n.json", R"({"assets": [
        {"id": "clip", "type": "VideoClip", "frameCount": 9223372036854775807},
        {"id": "odd", "type": "LongVariable", "DefaultValue": 9007199254740993},
        {"id": "low", "type": "LongVariable", "DefaultValue": -9223372036854775808},
        {"id": "k", "type": "PkCounter", "count": 1e3}]})");
    auto p = load();
    ASSERT_TRUE(p) << allErrors();
    EXPECT_EQ(world.assets().get<VideoClip>("clip")->frameCount, INT64_MAX);
    EXPECT_EQ(world.assets().get<game::LongVariable>("odd")->GetDefaultValue(), 9007199254740993);
    EXPECT_EQ(world.assets().get<game::LongVariable>("low")->GetDefaultValue(), INT64_MIN);
    EXPECT_EQ(world.assets().get<PkCounter>("k")->count, 1000);

    // Just beyond, written as an integer and as a float: errors, not conversions.
    pack.write("assets/n.json", R"({"assets": [
        {"id": "big", "type": "VideoClip", "frameCount": 9223372036854775808},
        {"id": "wide", "type": "VideoClip", "frameCount": 1e19},
        {"id": "half", "type": "PkCounter", "count": 2.5}]})");
    // The world still holds the first pack, so this load would fail on duplicates alone. That is
    // why the error lines themselves are checked below. 9223372036854775808 is one more than the
    // 64-bit limit, 1e19 is beyond it too, and 2.5 is refused for not being whole, with a
    // different message.
    EXPECT_FALSE(load());
    const std::string all = allErrors();
    for (const char* line :
         {"assets/n.json: /assets/0/frameCount: integer 9223372036854775808 is out of range",
          "assets/n.json: /assets/1/frameCount: integer 1e+19 is out of range",
          "assets/n.json: /assets/2/count: expected an integer, found 2.5"})
        EXPECT_NE(all.find(line), std::string::npos) << line << "\n" << all;
}

// Checks the limit on nested scene objects, and in the same pack that integers too large for an
// int are refused in a field and in a callback argument alike.
TEST_F(PackTest, ContentThatNestsWithoutEndIsRefused) {
    writeBase(pack);
    // Deeper than the loader's object nesting, within the nesting of JSON it parses.
    std::string deep, close;
    // Each round opens one object and its list of children, and close gathers the matching ends.
    // The leaf is then object level 301, past the limit of 256. In JSON terms that is about 600
    // levels, two for each object.
    for (int i = 0; i < 300; ++i) {
        deep += R"({"name": "n", "children": [)";
        close += "]}";
    }
    pack.write("scenes/main/00.json",
               R"({"objects": [)" + deep + R"({"name": "leaf"})" + close + "]}");
    // 99999999999 fits in 64 bits but not in an int. In the entry of "b" the error points at the
    // argument itself, /onHit/0/arg.
    pack.write("assets/a.json",
               R"({"assets": [{"id": "a", "type": "PkCounter", "count": 99999999999},
        {"id": "b", "type": "PkCounter", "onHit": [{"target": "a", "op": "Add", "arg": 99999999999}]}]})");
    EXPECT_FALSE(load());
    // Searches the full text of each error, place and message together, so a part may span both.
    auto has = [&](const std::string& part) {
        return std::any_of(errors.begin(), errors.end(), [&](const LoadError& e) {
            return e.text().find(part) != std::string::npos;
        });
    };
    // The three errors come from different files, so refusing the deep scene must not keep the
    // asset errors from being reported.
    EXPECT_TRUE(has("objects nest deeper than 256 levels")) << allErrors();
    EXPECT_TRUE(has("assets/a.json: /assets/0/count: integer 99999999999 is out of range"))
        << allErrors();
    EXPECT_TRUE(has("assets/a.json: /assets/1/onHit/0/arg: integer 99999999999 is out of range"))
        << allErrors();
}

// An author should see every mistake of a pack in one run. The mistakes are spread over three
// files and over different kinds: values, references, types and syntax.
TEST_F(PackTest, AllErrorsAreReportedNotJustTheFirst) {
    writeBase(pack);
    pack.write("assets/a.json",
               R"({"assets": [{"id": "a", "type": "PkCounter", "count": "x", "next": "q"},
        {"id": "b", "type": "Nope"}]})");
    // This file cannot be parsed at all, which must not stop the others from being read.
    pack.write("assets/c.json", "[1,");
    pack.write("scenes/main/00.json",
               R"({"objects": [{"name": "R", "components": [{"type": "PkProbe", "other": "T"}]},
        {"name": "S", "layer": -1}]})");
    EXPECT_FALSE(load());
    // The six are: in a.json the text given as count, the missing asset "q" and the type "Nope";
    // the syntax error in c.json; and in the scene the missing object "T" and layer -1. The exact
    // number also rules out follow-on errors.
    EXPECT_EQ(errors.size(), 6u) << allErrors();
}

} // namespace
