/*
 * Checks that the graph files a pack names become AnimatorController assets that scene components
 * refer to by id, and that mistakes in them come back as load errors. A test writes a small pack
 * to a folder, loads it into the test world and then looks at the assets, the running animator or
 * the error texts. A hook type registered here can be named in the JSON, so that a test can count
 * what the loaded graph really ran.
 */
#include "engine/animation/Animator.h"
#include "engine/content/Pack.h"
#include "tests/engine/content/PackFolder.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace engine::content;

namespace {

// Adds `by` on every state entry, so `total` shows both how often the hook ran and which value of
// `by` it was given.
struct EnterCounter : StateHookOf<EnterCounter> {
    int by = 1;
    int total = 0;
    void stateEnter(Animator&, const AnimatorStateInfo&, int) override { total += by; }
};

} // namespace

ROOMQUEST_REGISTER(EnterCounter, "TestEnterCounter") {
    t.base<StateHook>();
    t.field("by", &EnterCounter::by);
}

namespace {

class GraphFileTest : public test::TestWorld {
protected:
    void writePack(const std::string& graphs) {
        pack.write("project.json", R"({"scenes": [{"name": "Main", "buildIndex": 0,
            "files": "scenes"}], "graphs": "graphs"})");
        // The animator names its graph by the id "speech/hello", not by the file name hello.json.
        pack.write("scenes/00.json", R"({"objects": [{"name": "Guide", "components": [
            {"type": "Animator", "controller": "speech/hello"}]}]})");
        pack.write("graphs/hello.json", graphs);
    }
    std::unique_ptr<Pack> load() {
        errors.clear();
        return Pack::load(world, pack.path(), errors);
    }
    test::PackFolder pack;
    std::vector<LoadError> errors;
};

TEST_F(GraphFileTest, GraphFilesMakeGraphAssetsThatScenesName) {
    writePack(R"({"graphs": [{"id": "speech/hello", "name": "Hello",
        "parameters": [{"name": "NextState", "type": "Trigger"}],
        "entryState": "Talk",
        "states": [{"name": "Talk", "length": 2, "hooks": [{"type": "TestEnterCounter", "by": 5}]},
                   {"name": "Bye"}],
        "transitions": [{"from": "Talk", "to": "Bye", "conditions": [{"parameter": "NextState"}]}]}]})");
    auto p = load();
    ASSERT_TRUE(p) << (errors.empty() ? "" : errors.front().text());
    auto* g = world.assets().get<AnimatorController>("speech/hello");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->name(), "Hello");
    p->start(world);
    frames(2);
    auto* a = world.find("Guide")->getComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->runtimeController(), g);
    // One entry of Talk with the file's 5 gives 5; the default of `by` would give 1 and a second
    // entry 10.
    EXPECT_EQ(a->findHook<EnterCounter>()->total, 5);
    a->setTrigger("NextState");
    frames(1);
    EXPECT_EQ(a->currentStateInfo().name, "Bye");
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(GraphFileTest, GraphProblemsAreLoadErrorsOfTheFile) {
    writePack(R"({"graphs": [
        {"id": "speech/hello", "states": [{"name": "A", "hooks": [{"type": "Animator"}]}]},
        {"id": "speech/broken", "states": [{"name": "A"}],
         "transitions": [{"from": "A", "to": "Q", "hasExitTime": true}]},
        {"states": []}]})");
    EXPECT_FALSE(load());
    std::vector<std::string> texts;
    for (auto& e : errors)
        texts.push_back(e.text());
    std::string all;
    for (auto& t : texts)
        all += t + "\n";
    // The missing id of graph 2 is reported before the unknown state of graph 1, so the expected
    // order is not the order in the file.
    ASSERT_EQ(texts.size(), 3u) << all;
    EXPECT_EQ(texts[0],
              "graphs/hello.json: /graphs/0/states/0/hooks/0/type: 'Animator' cannot be made here");
    EXPECT_EQ(texts[1], "graphs/hello.json: /graphs/2: a graph needs an \"id\" (a non-empty text)");
    EXPECT_EQ(texts[2], "graphs/hello.json: /graphs/1: transition 0 (A -> Q): 'Q' is not a state");
    EXPECT_EQ(world.assets().find("speech/hello"), nullptr); // nothing of the pack joined
}

} // namespace
