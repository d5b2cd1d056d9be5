/*
 * Fills small types registered below from JSON and checks the values, references, wired calls and
 * error texts that come out, then checks the registry's record of names, the reference page made
 * from it and the required marks on fields. A reading test parses a text, hands its root to
 * readFields with a Context, and calls settle() to run what the reader put off before it looks at
 * the results. The registry and its list of clashes are shared by the whole program, so
 * registrations refused on purpose in one test stay visible to the others. Two tests also read the
 * source folder: the docs page, and the sources of the registered types.
 */
#include "engine/content/Registry.h"
#include "engine/content/JsonNode.h"
#include "tests/support/SourceDir.h"
#include "tests/support/TestWorld.h"

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using namespace engine;
using namespace engine::content;

namespace {

enum class Mood { Calm, Angry };

struct Pack {
    float delay = 0;
    std::vector<int> values;
};

// Mixes the kinds of field the reader must fill: numbers, an enum, an asset pointer, a record and
// callback lists. The operations change only count, so its value tells which wired calls ran and
// with what argument.
struct Counter : Asset {
    int count = 0;
    float scale = 1;
    Mood mood = Mood::Calm;
    Counter* next = nullptr;
    Pack pack;
    CallbackList<> onHit;
    CallbackList<int> onCount;
    void Add(int n) { count += n; }
    void Bump() { ++count; }
};

struct Loud : Counter {
    std::string word;
};

// A type content knows by two names, the second kept for older packs.
struct Renamed : Asset {};
enum class Side { Left, Right };

// A component rather than an asset, so a callback names it by its scene object and its type.
struct Probe : Component {
    Ref<SceneObject> other;
    Counter* counter = nullptr;
    bool flag = false;
    void SetFlag(bool f) { flag = f; }
};

} // namespace

ROOMQUEST_REGISTER_ENUM(Mood, "TestMood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
ROOMQUEST_REGISTER(Pack, "TestPack") {
    t.field("delay", &Pack::delay);
    t.field("values", &Pack::values);
}
ROOMQUEST_REGISTER(Counter, "TestCounter") {
    t.field("count", &Counter::count);
    t.field("scale", &Counter::scale);
    t.field("mood", &Counter::mood);
    t.field("next", &Counter::next);
    t.field("pack", &Counter::pack);
    t.field("onHit", &Counter::onHit);
    t.field("onCount", &Counter::onCount);
    t.op("Add", &Counter::Add);
    t.op("Bump", &Counter::Bump);
    // An operation may also be a function that takes the object first and the argument second; an
    // argument of 10 adds 20 to count.
    t.op("Twice", [](Counter& c, int n) { c.count += 2 * n; });
}
ROOMQUEST_REGISTER(Loud, "TestLoud") {
    // Lets a TestLoud text set count or mood, and a callback call Bump on a Loud.
    t.base<Counter>();
    t.field("word", &Loud::word);
}
ROOMQUEST_REGISTER(Renamed, "TestRenamed") {
    t.alias("TestOldName");
}
ROOMQUEST_REGISTER_ENUM(Side, "TestSide", {{"Left", Side::Left}, {"Right", Side::Right}});

// Two names of one number (an old name kept for the packs that use it).
enum class Shade { Light, Dark };
ROOMQUEST_REGISTER_ENUM(Shade, "TestShade",
                        {{"Light", Shade::Light}, {"Dark", Shade::Dark}, {"Pale", Shade::Light}});
ROOMQUEST_REGISTER(Probe, "TestProbe") {
    t.field("other", &Probe::other);
    t.field("counter", &Probe::counter);
    t.op("SetFlag", &Probe::SetFlag);
}

namespace {

// The smallest loading context: assets from the world's database, objects by name.
struct Context : LoadContext {
    explicit Context(World& w) : w_(w) {}
    World& world() override { return w_; }
    void error(const Node& at, const std::string& m) override {
        errors.push_back(at.pointer() + ": " + m);
    }
    // Gives the same text that error() puts first, so an error told later through errorAt() reads
    // just like one told at once.
    std::string location(const Node& at) override { return at.pointer(); }
    void errorAt(const std::string& where, const std::string& m) override {
        errors.push_back(where + ": " + m);
    }
    void defer(std::function<void()> f) override { fixups.push_back(std::move(f)); }
    Asset* asset(const std::string& id) override { return w_.assets().find(id); }
    SceneObject* sceneObject(const std::string& path) override { return w_.find(path); }
    Asset* fileAsset(const Node&, std::type_index, const std::string&) override { return nullptr; }
    std::optional<std::string> packPath(const Node&, const std::string&) override {
        return std::nullopt;
    }
    // Runs the queue in the order it was filled, then empties it, so the context can serve a
    // second text without repeating the first one's work. A fixup must not call defer(), as the
    // vector could move under this loop. Errors are kept.
    void settle() {
        for (auto& f : fixups)
            f();
        fixups.clear();
    }
    World& w_;
    std::vector<std::string> errors;
    std::vector<std::function<void()>> fixups;
};

// For texts that are valid JSON: a failed parse is recorded with its reason but does not stop the
// test, and callers use the document at once.
std::unique_ptr<JsonDocument> parse(const std::string& text) {
    std::string err;
    auto doc = JsonDocument::parse(text, err);
    EXPECT_TRUE(doc) << err;
    return doc;
}

using RegistryTest = test::TestWorld;

TEST_F(RegistryTest, FieldsRecordsEnumsReferencesAndWiredCalls) {
    auto* a = world.assets().create<Counter>("a");
    auto* b = world.assets().create<Loud>("b");
    // The wired calls show two ways to name an asset, by its id alone and as an object with
    // `asset`; the second names b, the very object being filled. Twice has no `arg`, as its value
    // comes from the list.
    auto doc = parse(R"({"count": 3, "scale": 0.5, "mood": "Angry", "next": "a", "word": "hey",
        "pack": {"delay": 2, "values": [1, 2]},
        "onHit": [{"target": "a", "op": "Add", "arg": 5}, {"target": {"asset": "b"}, "op": "Bump"}],
        "onCount": [{"target": "a", "op": "Twice"}]})");
    Context ctx(world);
    const TypeInfo* loud = Registry::instance().find("TestLoud");
    ASSERT_NE(loud, nullptr);
    Registry::instance().readFields(*loud, b, *doc->root(), ctx);
    ctx.settle();
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(ctx.errors.empty()) << ctx.errors.front();
    EXPECT_EQ(b->count, 3);
    EXPECT_EQ(b->mood, Mood::Angry);
    EXPECT_EQ(b->next, a);
    EXPECT_EQ(b->word, "hey");
    EXPECT_EQ(b->pack.values, (std::vector<int>{1, 2}));
    // Runs both entries: Add takes a from 0 to 5, and Bump takes b from the 3 it read to 4. Twice
    // then adds 2 * 10 to a's 5, which makes 25.
    b->onHit.invoke();
    EXPECT_EQ(a->count, 5);
    EXPECT_EQ(b->count, 4);
    b->onCount.invoke(10); // the list's own argument reaches the operation
    EXPECT_EQ(a->count, 25);
}

TEST_F(RegistryTest, ErrorsNameThePointerAndTheProblem) {
    world.assets().create<Loud>("loud");
    auto* c = world.assets().create<Counter>("c");
    // Six separate mistakes in one text: reading must go on after each, so that an author sees
    // them all in one run.
    auto doc = parse(R"({"count": "x", "mood": "Sad", "nope": 1, "next": "missing",
        "onHit": [{"target": "c", "op": "Fly"}, {"target": "c", "op": "Add", "arg": "text"}]})");
    Context ctx(world);
    Registry::instance().readFields(*Registry::instance().find("TestCounter"), c, *doc->root(),
                                    ctx);
    ctx.settle();
    auto has = [&](const std::string& s) {
        for (auto& e : ctx.errors)
            if (e.find(s) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(has("/count: expected an integer, found a text"));
    EXPECT_TRUE(has("/mood: 'Sad' is not a member of TestMood"));
    EXPECT_TRUE(has("/nope: unknown field 'nope' of TestCounter"));
    EXPECT_TRUE(has("/next: no asset with id 'missing'"));
    EXPECT_TRUE(has("/onHit/0: TestCounter has no operation 'Fly'"));
    EXPECT_TRUE(has("/onHit/1: TestCounter.Add(int) does not take this argument"));
    EXPECT_EQ(ctx.errors.size(), 6u);
}

TEST_F(RegistryTest, SceneReferencesAndWrongTypedAssets) {
    auto* c = world.assets().create<Counter>("c");
    SceneObject* target = world.createObject("target");
    auto* probeOwner = world.createObject("probe");
    auto* probe = probeOwner->addComponent<Probe>();
    auto doc = parse(R"({"other": "target", "counter": "c"})");
    Context ctx(world);
    Registry::instance().readFields(*Registry::instance().find("TestProbe"), probe, *doc->root(),
                                    ctx);
    ctx.settle();
    EXPECT_TRUE(ctx.errors.empty());
    EXPECT_EQ(probe->other.get(), target);
    EXPECT_EQ(probe->counter, c);
    // A callback to a component, and the entry dies with it.
    auto doc2 = parse(
        R"({"onHit": [{"target": {"object": "probe", "type": "TestProbe"}, "op": "SetFlag", "arg": true}]})");
    // The same context serves again: settle() emptied its queue, while its errors are kept, so the
    // check below covers both texts.
    Registry::instance().readFields(*Registry::instance().find("TestCounter"), c, *doc2->root(),
                                    ctx);
    ctx.settle();
    EXPECT_TRUE(ctx.errors.empty());
    c->onHit.invoke();
    EXPECT_TRUE(probe->flag);
    // Destroying the owner takes the probe with it; the entry must leave the list, or a later
    // invoke would call into a component that is gone.
    world.destroyImmediate(probeOwner);
    EXPECT_EQ(c->onHit.size(), 0u);
}

} // namespace

namespace {

// Every name of the build (types, enums, file kinds, script steps, commands, options)
// is registered once; a clash names both source files.
TEST(Registrations, NoNameOfTheBuildIsRegisteredTwice) {
    // Clashes that other tests cause on purpose stay in the shared list, so they are left out by
    // name and the result does not depend on the order of the tests. `TestAgain` also covers
    // TestAgainSide.
    std::string all;
    for (auto& clash : registrationClashes())
        if (clash.find("TestSecond") == std::string::npos &&
            clash.find("'TestCounter'") == std::string::npos &&
            clash.find("TestAgain") == std::string::npos)
            all += clash + "\n";
    EXPECT_TRUE(all.empty()) << all;
}

TEST(Registrations, ASecondRegistrationIsRefusedNamingBothFiles) {
    // Breaks two rules at once: the name is Counter's, and Loud already has the name TestLoud. The
    // clash expected at the end of this test is the one about the name.
    EXPECT_FALSE(registerType<Loud>("TestCounter", nullptr));
    EXPECT_EQ(Registry::instance().find("TestCounter")->type, std::type_index(typeid(Counter)));
    EXPECT_TRUE(claimName("type", "TestSecond"));
    EXPECT_FALSE(claimName("type", "TestSecond"));
    EXPECT_TRUE(claimName("enum", "TestSecond")); // tables are apart
    auto clashes = registrationClashes();
    // The two refusals above are the last entries, in order, as the claim in the enum table was
    // granted and added none. The assertion guards size() - 2 below.
    ASSERT_GE(clashes.size(), 2u);
    EXPECT_EQ(clashes.back(), "type 'TestSecond' is registered twice: "
                              "tests/engine/content/RegistryTest.cpp and "
                              "tests/engine/content/RegistryTest.cpp (the first one is kept)");
    EXPECT_NE(clashes[clashes.size() - 2].find("type 'TestCounter' is registered twice"),
              std::string::npos);
}

// One C++ type under a second name is refused unless it is declared as an alias: the
// first name would otherwise stop finding it.
TEST(Registrations, ASecondNameForOneCppTypeIsAClashUnlessItIsAnAlias) {
    auto& reg = Registry::instance();
    EXPECT_EQ(reg.find("TestOldName"), reg.find("TestRenamed"));
    EXPECT_NE(typeReference("TestRenamed").find("asset; also written `TestOldName`"),
              std::string::npos)
        << typeReference("TestRenamed");

    // The name is free but the type is not: the new name must find nothing, and the type must
    // still lead to its first name.
    EXPECT_FALSE(registerType<Renamed>("TestAgain", nullptr));
    EXPECT_EQ(reg.find("TestAgain"), nullptr);
    EXPECT_EQ(reg.find(typeid(Renamed))->name, "TestRenamed");
    EXPECT_EQ(registrationClashes().back(),
              "type 'TestAgain' (tests/engine/content/RegistryTest.cpp) is the C++ type "
              "registered before as 'TestRenamed' (tests/engine/content/RegistryTest.cpp); the "
              "first name is kept (a second name that is meant is an alias: "
              "t.alias(\"TestAgain\"))");

    EXPECT_FALSE(registerEnum<Side>("TestAgainSide", {{"Left", Side::Left}}));
    EXPECT_EQ(reg.findEnum("TestAgainSide"), nullptr);
    EXPECT_EQ(reg.findEnum(typeid(Side))->name, "TestSide");
    EXPECT_NE(registrationClashes().back().find("enum 'TestAgainSide'"), std::string::npos);
}

} // namespace

namespace {

// docs/types.md is the reference of the types the build registers (those of the test
// programs aside).
TEST(TypeReference, TheDocsPageIsTheRegistryOfThisBuild) {
    const std::string path = test::sourceDir() + "/docs/types.md";
    std::ifstream in(path);
    std::stringstream page;
    page << in.rdbuf();
    const std::string generated =
        typeReference([](const std::string& source) { return !source.starts_with("tests/"); });
    // A plain comparison inside EXPECT_TRUE, so a mismatch prints the command to run rather than
    // two whole pages.
    EXPECT_TRUE(page.str() == generated)
        << path << " is not the registry of this build: regenerate it with\n"
        << "  build/app/roomquest types > docs/types.md";
}

// What a field takes and what an operation's argument is are names an author can
// look up on the page (a section of it) or plain words; never a C++ name.
TEST(TypeReference, EveryTypeItNamesIsOnTheReferencePage) {
    const std::string page = typeReference();
    std::set<std::string> sections;
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("## "))
            sections.insert(line.substr(3));
    const std::set<std::string> words = {"bool",
                                         "int",
                                         "float",
                                         "text",
                                         "scene object",
                                         "asset or scene object",
                                         "PointerEventData"};
    auto known = [&](const std::string& name) { return sections.count(name) || words.count(name); };
    // Finds `::` or a type name as typeid gives it with GCC and Clang, with a length before the
    // name, such as `7Counter` or `N6engine5WorldE`. The digits must not follow a letter, so a
    // name like Side2D passes.
    const std::regex mangled(R"((^|[^A-Za-z0-9_])N?[0-9]+[A-Za-z_][A-Za-z0-9_]*E?\b|::)");
    // The name lands in group 2 after a kind word, as in `enum TestMood`, and in group 3 for `file
    // (...)`.
    const std::regex named(
        R"((record|part|enum|asset|component) ([A-Za-z0-9_]+)|file \(([A-Za-z0-9_]+)\))");
    // Group 2 is the argument list of an operation, `int` in `Add(int)`, and group 3 is what a
    // callback list passes. `Bump()` gives an empty group 2 that still counts as matched, so it
    // yields no arguments to check.
    const std::regex argList(R"((\w+)\(([^)`]*)\)`|callbacks passing ([^|]*[^| ]))");
    lines = std::istringstream(page);
    for (std::string line; std::getline(lines, line);) {
        SCOPED_TRACE(line);
        if (!line.starts_with("| `") && !line.starts_with("Operations:"))
            continue;
        std::string column = line; // what a field takes: its third column
        if (line.starts_with("| `")) {
            // Cuts out the text between the first two separators: for the row of count, whose
            // cells are its name, int and 0, that is int. An operations line has no cells and is
            // checked whole.
            size_t a = line.find(" | "), b = line.find(" | ", a + 3);
            column = line.substr(a + 3, b - a - 3);
            for (std::sregex_iterator m(column.begin(), column.end(), named), end; m != end; ++m)
                EXPECT_TRUE(sections.count((*m)[2].matched ? (*m)[2].str() : (*m)[3].str()))
                    << m->str() << " has no section";
        }
        EXPECT_FALSE(std::regex_search(column, mangled)) << "a C++ name";
        for (std::sregex_iterator m(column.begin(), column.end(), argList), end; m != end; ++m) {
            std::istringstream args((*m)[2].matched ? (*m)[2].str() : (*m)[3].str());
            for (std::string arg; std::getline(args >> std::ws, arg, ',');)
                EXPECT_TRUE(known(arg)) << "'" << arg << "' has no section";
        }
    }
    // Each enumeration lists each member once.
    for (const EnumInfo* e : Registry::instance().allEnums()) {
        // Two names may share a number, as Light and Pale do, but one name must not appear twice.
        std::set<std::string> names;
        for (auto& [name, value] : e->members)
            EXPECT_TRUE(names.insert(name).second) << e->name << " lists " << name << " twice";
    }
}

TEST(TypeReference, ATypeShowsWhatItsFieldsTakeTheirDefaultsAndOperations) {
    const std::string loud = typeReference("TestLoud");
    for (const char* part :
         {"## TestLoud\n\nasset; based on TestCounter", "| `word` | text | `\"\"` |",
          "| `count` (TestCounter) | int | `0` |",
          "| `mood` (TestCounter) | enum TestMood | `\"Calm\"` |",
          "| `next` (TestCounter) | asset TestCounter | `null` |",
          "| `pack` (TestCounter) | record TestPack | `{...}` |", "`Add(int)`", "`Bump()`"})
        EXPECT_NE(loud.find(part), std::string::npos) << part << "\n" << loud;
    // Probe registers only SetFlag; SetEnabled must be listed after it although the registration
    // above does not mention it.
    EXPECT_NE(typeReference("TestProbe").find("`SetFlag(bool)`, `SetEnabled(bool)`"),
              std::string::npos)
        << typeReference("TestProbe");
    EXPECT_EQ(typeReference("TestMood"), "## TestMood\n\nenumeration: `Calm` (0), `Angry` (1)\n");
    // Pale was registered last but stands beside Light, whose number 0 it shares.
    EXPECT_EQ(typeReference("TestShade"), "## TestShade\n\nenumeration: `Light` or `Pale` (0), "
                                          "`Dark` (1); names written together share a number\n");
    EXPECT_EQ(typeReference("NoSuchType"), "");
}

} // namespace

namespace {

// The string literals of a C++ source, unescaped enough to be searched.
std::vector<std::string> literalsOf(const std::string& source) {
    // A backslash is taken together with the character after it, so an escaped quote does not end
    // the literal. Group 1 keeps the escapes as written, and a literal continued on the next line
    // gives one entry for each piece.
    static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), literal);
         it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

// Whether a literal tells of `field` being unset as a wiring error does ("m_PawnManager
// is not set", "StartGame: myAnimator is unset; ..."), not of a field of another object
// ("m_PawnManager's isGameStarted", "manager.onSpeechStepExit") nor of one with a fallback
// ("myText is not set and there is no own text").
bool tellsUnset(const std::string& literal, const std::string& field) {
    for (const char* phrase : {" is not set", " is unset"}) {
        const std::string wanted = field + phrase;
        // Goes on past a rejected occurrence, as one that belongs to another object may be
        // followed by one that counts.
        for (size_t at = literal.find(wanted); at != std::string::npos;
             at = literal.find(wanted, at + 1)) {
            // The name must stand alone: a search for Animator also hits `myAnimator is unset`,
            // but the y before it rules it out.
            const bool ownField = at == 0 || literal[at - 1] == ' ' || literal[at - 1] == '(';
            // A possessive also puts a space before the name, so `m_PawnManager's isGameStarted is
            // not set` passes ownField and has to be ruled out here. The test of at >= 3 keeps the
            // compare from starting before the text.
            const bool afterOther =
                at >= 3 && (literal.compare(at - 3, 3, "'s ") == 0 || literal[at - 1] == '.');
            const std::string rest = literal.substr(at + wanted.size());
            const bool fallback =
                rest.starts_with(" and there is no") || rest.starts_with(" and the object has no");
            if (ownField && !afterOther && !fallback)
                return true;
        }
    }
    return false;
}

} // namespace

// `check` reports the required fields content leaves unset: every field whose absence
// the code logs as a wiring error ("X is not set") is marked so where its type registers
// it, and every mark is on a field that can hold nothing.
TEST(Registrations, EveryFieldTheCodeReportsUnsetIsMarkedRequired) {
    std::string unmarked, unfit;
    for (const TypeInfo* t : Registry::instance().all()) {
        // A required mark needs the field's unset to tell that nothing is there. This covers the
        // test types too, which the next check leaves out.
        for (const FieldInfo& f : t->fields)
            if (!f.required.empty() && !f.unset)
                unfit += t->name + "." + f.name + "\n";
        if (t->source.empty() || t->source.starts_with("tests/"))
            continue;
        std::ifstream in(test::sourceDir() + "/" + t->source);
        ASSERT_TRUE(in) << t->source;
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        // Literals are gathered by source file, so types registered in one file are all checked
        // against the same messages.
        const auto literals = literalsOf(text);
        // A reference handed with its own name to a helper that reports it unset:
        // `wired(missionNumber, "missionNumber", "Init")`.
        std::set<std::string> handedByName;
        // A literal that begins with the phrase gets the field's name put before it at run time,
        // so tellsUnset() cannot find the name in it. Only files with such a literal are searched
        // for names handed over.
        if (std::any_of(literals.begin(), literals.end(),
                        [](auto& l) { return l.starts_with(" is not set"); })) {
            static const std::regex byName(R"re(\b(\w+), "(\w+)")re");
            for (auto it = std::sregex_iterator(text.begin(), text.end(), byName);
                 it != std::sregex_iterator(); ++it)
                if ((*it)[1] == (*it)[2])
                    handedByName.insert((*it)[1]);
        }
        for (const FieldInfo& f : t->fields) {
            // A field the code falls back from (its own component) is filled as the
            // object starts.
            const bool fallsBack = std::any_of(literals.begin(), literals.end(), [&](auto& l) {
                // This passes the field over altogether, where the fallback test in tellsUnset()
                // discards just the one message.
                return l.find(f.name + " is not set and there is no own") != std::string::npos;
            });
            if (!f.required.empty() || fallsBack)
                continue;
            if (handedByName.count(f.name)) {
                unmarked += t->name + "." + f.name + " (" + t->source + ": reported by name)\n";
                // Skips the search of literals below, which could list the same field a second
                // time.
                continue;
            }
            for (const std::string& l : literals)
                if (tellsUnset(l, f.name)) {
                    unmarked += t->name + "." + f.name + " (" + t->source + ": \"" + l + "\")\n";
                    break;
                }
        }
    }
    // Both lists are checked after the loop, so one run names every field to change.
    EXPECT_TRUE(unmarked.empty()) << "mark these with .required(\"what does not happen\"):\n"
                                  << unmarked;
    EXPECT_TRUE(unfit.empty()) << "required, but they always hold a value:\n" << unfit;
}
