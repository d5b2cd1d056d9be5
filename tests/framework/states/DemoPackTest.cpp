// The demo pack's app state machines and language, as a run starts them.
#include "engine/content/Pack.h"
#include "framework/states/AppStateManager.h"
#include "framework/variables/LanguageVariable.h"
#include "framework/variables/LocalizationVariable.h"
#include "tests/support/SourceDir.h"
#include "tests/support/TestWorld.h"

#include <cstdlib>
#include <filesystem>

using namespace game;

namespace {

// Points at the pack in the source tree, so the test reads the content files themselves.
std::string demoPack() {
    return test::sourceDir() + "/content/demo";
}

struct DemoPack : test::TestWorld {
    // Destroyed before the world, because members of the derived fixture go before those of its
    // base.
    std::unique_ptr<engine::content::Pack> pack;
    // Loading and starting are separate steps: the assets are created first, and start() then sets
    // them running. A failed assertion returns from this function only, so the test continues and
    // stops at its own null checks.
    void load() {
        std::vector<engine::content::LoadError> errors;
        pack = engine::content::Pack::load(world, demoPack(), errors);
        ASSERT_TRUE(pack) << (errors.empty() ? "no pack" : errors.front().text());
        pack->start(world);
    }
    template <class T> T* asset(const char* id) { return world.assets().get<T>(id); }
};

TEST_F(DemoPack, MachinesStartInTheirStatesAndTheLanguageFollowsTheDevice) {
    // Set before the load, so that the pack starts on a German device. The language still ends up
    // as English, and the offline text below is the English one.
    device().language = engine::SystemLanguage::German;
    load();
    frames(2);
    struct Case {
        const char* machine;
        const char* state;
    };
    for (Case c :
         {Case{"app/states/global", "MAP"}, Case{"app/states/menu", "FILE"},
          Case{"app/states/speechButton", "NONE"}, Case{"app/states/targetMissionRoom", "NONE"}}) {
        auto* m = asset<AppStateManager>(c.machine);
        ASSERT_NE(m, nullptr) << c.machine;
        ASSERT_NE(m->actualState, nullptr) << c.machine;
        // Compared by name, since the state objects are created by the pack and the test has no
        // pointers to them.
        EXPECT_EQ(m->actualState->name(), c.state) << c.machine;
    }
    auto* language = asset<LanguageVariable>("app/language");
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->Value(), engine::SystemLanguage::English);
    auto* offline = asset<LocalizationVariable>("app/texts/offline");
    ASSERT_NE(offline, nullptr);
    EXPECT_EQ(offline->Value(), "TURN THE NETWORK OFF TO START");
    // Also catches wiring errors in parts of the pack that are not checked above.
    EXPECT_EQ(log.errorCount(), 0u);
}

} // namespace
