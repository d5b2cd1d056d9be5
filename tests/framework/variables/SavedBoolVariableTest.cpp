// A bool variable kept in the preference file: the stored value replaces the default
// when the asset is enabled, every notifying write reaches the file, and a file
// without the key reads the default.

#include "framework/variables/SavedBoolVariable.h"
#include "engine/core/AssetDatabase.h"
#include "engine/prefs/PreferenceService.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

struct SavedBoolVariableTest : test::TestWorld {
    engine::test::TempFolder folder;
    void SetUp() override {
        world.system<engine::PreferenceService>().setFile(folder / "prefs.json");
    }
    game::SavedBoolVariable* make(const std::string& id, bool byDefault) {
        auto v = std::make_unique<game::SavedBoolVariable>();
        v->key = "guideVoice";
        v->DefaultValue = byDefault;
        game::SavedBoolVariable* raw = v.get();
        world.assets().add(std::move(v), id, false);
        world.assets().enablePending();
        return raw;
    }
};

TEST_F(SavedBoolVariableTest, TheStoredValueWinsAndEachWriteIsSaved) {
    game::SavedBoolVariable* first = make("first", true);
    EXPECT_TRUE(first->Value()) << "no key: the default";
    first->SetValue(false);
    // Another store on the same file, as at the next start, reads what was written.
    engine::Log log;
    engine::PreferenceStore again(folder / "prefs.json", log);
    EXPECT_EQ(again.getInt("guideVoice", -1), 0);
    EXPECT_FALSE(make("second", true)->Value()) << "the stored value over the default";
}

} // namespace
