/*
 * Drives a language setting from the device language and from typed names, and checks that
 * localized text follows it. One fixture holds the setting and a running count of its notices, so
 * a test can tell a stored change from an announced one. The text asset points at the setting and
 * picks its wording when it is read.
 */
#include "framework/variables/LanguageVariable.h"
#include "framework/variables/LocalizationVariable.h"
#include "tests/support/TestWorld.h"

using namespace game;
using engine::SystemLanguage;

namespace {

struct Language : test::TestWorld {
    LanguageVariable* language = world.assets().create<LanguageVariable>("language");
    int notices = 0;
    Language() {
        language->onChange.add([this] { ++notices; });
    }
};

TEST_F(Language, DeviceLanguageBecomesFrenchOrEnglish) {
    // Pinning the numbers catches a reordered enum, which the comparisons by name below would let
    // through.
    EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
    EXPECT_EQ(static_cast<int>(SystemLanguage::French), 14);
    struct Case {
        SystemLanguage device, expected;
    };
    for (Case c : {Case{SystemLanguage::French, SystemLanguage::French},
                   Case{SystemLanguage::German, SystemLanguage::English},
                   Case{SystemLanguage::English, SystemLanguage::English},
                   Case{SystemLanguage::Unknown, SystemLanguage::English}}) {
        device().language = c.device;
        language->CheckSystemLanguage();
        EXPECT_EQ(language->Value(), c.expected) << engine::languageName(c.device);
    }
    // Four checks give four notices although the last two store English over English: the write
    // does not compare with the old value.
    EXPECT_EQ(notices, 4);
}

TEST_F(Language, DebugKeepsTheAuthoredLanguageSilently) {
    language->isDebug = true;
    language->Value(SystemLanguage::French);
    device().language = SystemLanguage::Dutch;
    // Without debug mode Dutch would become English here, with a notice.
    language->CheckSystemLanguage();
    EXPECT_EQ(language->Value(), SystemLanguage::French);
    EXPECT_EQ(notices, 0);
}

TEST_F(Language, ChangeLanguageByNameIgnoringCase) {
    // An empty name leaves the setting alone and raises no notice.
    language->ChangeLanguage("");
    EXPECT_EQ(notices, 0);
    language->ChangeLanguage("eNgLiSh");
    EXPECT_EQ(language->Value(), SystemLanguage::English);
    language->ChangeLanguage("French");
    EXPECT_EQ(language->Value(), SystemLanguage::French);
    EXPECT_EQ(notices, 2);
    language->ChangeLanguage("Klingon"); // reported, nothing changes
    EXPECT_EQ(language->Value(), SystemLanguage::French);
    EXPECT_EQ(notices, 2);
    EXPECT_TRUE(log.containsError("'Klingon' is not a language"));
}

TEST_F(Language, LocalizedTextFallsBackToFrenchAndCapitalises) {
    auto* text = world.assets().create<LocalizationVariable>("text");
    text->actualLanguage = language;
    text->fr = "Été à la forêt, cœur";
    text->en = "Summer";
    language->Value(SystemLanguage::English);
    EXPECT_EQ(text->Value(), "Summer");
    // An empty translation counts as absent, so the French text is used.
    text->en.clear();
    EXPECT_EQ(text->Value(), "Été à la forêt, cœur");
    text->fullCap = true;
    // Accented and joined letters must change too, which an ASCII-only conversion would leave in
    // lower case.
    EXPECT_EQ(text->Value(), "ÉTÉ À LA FORÊT, CŒUR");
    language->Value(SystemLanguage::French);
    // English is filled in again, so the French result now comes from the chosen language and not
    // from the fallback.
    text->en = "Summer";
    EXPECT_EQ(text->Value(), "ÉTÉ À LA FORÊT, CŒUR");
}

TEST_F(Language, LocalizedTextWithoutLanguageIsReported) {
    auto* text = world.assets().create<LocalizationVariable>("orphan");
    text->fr = "bonjour";
    EXPECT_EQ(text->Value(), "bonjour");
    EXPECT_TRUE(log.containsError("LocalizationVariable 'orphan': actualLanguage is not set"));
}

} // namespace
