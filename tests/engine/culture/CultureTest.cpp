/*
 * Checks dates, their formatting, letter case and the culture a world picks. Dates go from parts
 * to ticks and back, then through the French and English cultures with standard one-letter formats
 * and custom patterns. Functions that can refuse their input return an optional, so the tests look
 * for an empty result as well as for text. The last tests use a world, whose device language
 * selects the culture and whose clock can be pinned.
 */
#include "engine/culture/Culture.h"
#include "engine/culture/CultureSystem.h"
#include "engine/culture/DateTime.h"
#include "tests/support/TestWorld.h"

#include <climits>
#include <gtest/gtest.h>

using engine::Culture;
using engine::DateTime;

namespace {

// Builds a date that the test expects to be valid. Refused parts record a failure but do not stop
// the test, which goes on with a default DateTime instead of reading an empty optional.
DateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    auto t = DateTime::fromParts(y, mo, d, h, mi, s, ms);
    EXPECT_TRUE(t.has_value());
    return t.value_or(DateTime{});
}

} // namespace

TEST(DateTime, TicksCountFromYearOne) {
    EXPECT_EQ(at(1, 1, 1).ticks(), 0);
    EXPECT_EQ(at(2026, 12, 23, 14, 5, 9).ticks(), 639'336'315'090'000'000);
    EXPECT_EQ(at(1970, 1, 1).ticks(), DateTime::kUnixEpochTicks);
    // A millisecond is 10,000 ticks, so 9,999 more after .999 seconds reach the very last tick of
    // year 9999.
    EXPECT_EQ(at(9999, 12, 31, 23, 59, 59, 999).ticks() + 9'999, DateTime::kMaxTicks);
}

TEST(DateTime, PartsSurviveTheRoundTripThroughTicks) {
    // Every day of 1599-1605 and 1999-2001 (century, leap and non-leap centuries).
    for (int base : {1599, 1999}) {
        // Three years from each base, 1599 to 1601 and 1999 to 2001, put the leap years 1600 and
        // 2000 between two ordinary ones.
        for (int y = base; y < base + 3; ++y) {
            for (int m = 1; m <= 12; ++m) {
                for (int d = 1; d <= DateTime::daysInMonth(y, m); ++d) {
                    DateTime t = at(y, m, d, 23, 59, 58);
                    ASSERT_EQ(t.year(), y);
                    ASSERT_EQ(t.month(), m);
                    ASSERT_EQ(t.day(), d);
                    ASSERT_EQ(t.second(), 58);
                }
            }
        }
    }
    // Weekdays count from Sunday as 0, so Wednesday is 3; days of the year count from 1.
    EXPECT_EQ(at(2026, 12, 23).dayOfWeek(), 3); // a Wednesday
    EXPECT_EQ(at(2024, 12, 31).dayOfYear(), 366);
}

TEST(DateTime, RefusesPartsAndSpansOutsideTheCalendar) {
    EXPECT_TRUE(DateTime::fromParts(2024, 2, 29));
    EXPECT_FALSE(DateTime::fromParts(2026, 2, 29));
    // 1900 divides by 100 but not by 400, so it has no 29 February.
    EXPECT_FALSE(DateTime::fromParts(1900, 2, 29));
    EXPECT_FALSE(DateTime::fromParts(0, 1, 1));
    EXPECT_FALSE(DateTime::fromParts(2026, 13, 1));
    EXPECT_FALSE(DateTime::fromParts(2026, 1, 1, 24));
    EXPECT_FALSE(DateTime::fromTicks(-1));

    DateTime t = at(2026, 12, 23, 14, 5, 9);
    // The arguments are days, hours, minutes and seconds. Nine days lead to 1 January 14:05:09,
    // and ten hours more pass midnight into 2 January.
    EXPECT_EQ(t.add(9, 10, 0, 0)->day(), 2);
    EXPECT_EQ(t.add(-1, 0, 0, -1)->second(), 8);
    // INT_MAX days alone are more ticks than 64 bits hold, so the sum has to be refused without
    // wrapping round into a valid date.
    EXPECT_FALSE(t.add(INT_MAX, INT_MAX, INT_MAX, INT_MAX));
    EXPECT_FALSE(t.add(INT_MIN, INT_MIN, INT_MIN, INT_MIN));
    EXPECT_FALSE(t.add(0, INT_MAX, 0, 0));
    // One second before the first tick would be negative.
    EXPECT_FALSE(at(1, 1, 1).add(0, 0, 0, -1));
}

struct DateCase {
    const char* culture;
    const char* format;
    const char* expected;
};

class DateFormats : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateFormats, Format) {
    const DateCase& c = GetParam();
    // Any name other than "fr" selects English.
    const Culture& culture =
        std::string(c.culture) == "fr" ? Culture::french() : Culture::english();
    DateTime t = at(2026, 12, 23, 14, 5, 9, 120);
    std::string error;
    auto text = culture.formatDate(t, c.format, &error);
    // Stops before the dereference below when the format was refused, and prints the reason.
    ASSERT_TRUE(text) << error;
    EXPECT_EQ(*text, c.expected);
}

// A single letter is a standard format, and an empty one acts as "G". A percent sign makes one
// letter a custom pattern: "d" is the short date, "%d" just 23. Quotes and backslashes keep
// letters literal. With 120 ms, "fff" keeps the zero (120), "FFF" drops it (12) and "F" cuts to
// one digit (1). "r" uses English names even in French.
INSTANTIATE_TEST_SUITE_P(
    Cultures, DateFormats,
    ::testing::Values(
        DateCase{"fr", "G", "23/12/2026 14:05:09"}, DateCase{"en", "G", "12/23/2026 2:05:09 PM"},
        DateCase{"fr", "", "23/12/2026 14:05:09"}, DateCase{"fr", "D", "mercredi 23 décembre 2026"},
        DateCase{"en", "D", "Wednesday, December 23, 2026"}, DateCase{"fr", "d", "23/12/2026"},
        DateCase{"en", "d", "12/23/2026"}, DateCase{"fr", "t", "14:05"},
        DateCase{"en", "T", "2:05:09 PM"}, DateCase{"fr", "f", "mercredi 23 décembre 2026 14:05"},
        DateCase{"en", "M", "December 23"}, DateCase{"fr", "Y", "décembre 2026"},
        DateCase{"fr", "s", "2026-12-23T14:05:09"}, DateCase{"en", "u", "2026-12-23 14:05:09Z"},
        DateCase{"fr", "o", "2026-12-23T14:05:09.1200000"},
        DateCase{"fr", "r", "Wed, 23 Dec 2026 14:05:09 GMT"},
        DateCase{"fr", "ddd d MMM yy", "mer. 23 déc. 26"}, DateCase{"en", "hh:mm t", "02:05 P"},
        DateCase{"en", "%d", "23"}, DateCase{"en", "%M", "12"},
        DateCase{"fr", "HH'h'mm \\d 'le' dd", "14h05 d le 23"},
        DateCase{"fr", "ss.FFF|ss.fff|ss.F", "09.12|09.120|09.1"},
        DateCase{"fr", "yyyyy y", "02026 26"}));

TEST(DateFormat, MidnightIsTwelveOnTheTwelveHourClockAndTrailingZerosGo) {
    DateTime t = at(2026, 1, 5, 0, 7, 3);
    EXPECT_EQ(*Culture::english().formatDate(t, "G"), "1/5/2026 12:07:03 AM");
    EXPECT_EQ(*Culture::french().formatDate(t, "G"), "05/01/2026 00:07:03");
    // No fraction at all: the separator before it goes with it.
    EXPECT_EQ(*Culture::english().formatDate(t, "ss.FFF"), "03");
}

TEST(DateFormat, ZonesOfLocalAndUniversalTimes) {
    // The last argument is the offset from UTC in minutes, so 14:05 local is 13:05 UTC. "r" and
    // "U" convert before printing, while "HH:mm" shows the local hour.
    auto local = DateTime::fromTicks(at(2026, 12, 23, 14, 5, 9).ticks(), DateTime::Kind::Local, 60);
    EXPECT_EQ(*Culture::english().formatDate(*local, "HH:mm K zz z"), "14:05 +01:00 +01 +1");
    EXPECT_EQ(*Culture::english().formatDate(*local, "r"), "Wed, 23 Dec 2026 13:05:09 GMT");
    EXPECT_EQ(*Culture::french().formatDate(*local, "U"), "mercredi 23 décembre 2026 13:05:09");
    EXPECT_EQ(*Culture::english().formatDate(local->toUtc(), "HH:mm K"), "13:05 Z");
}

TEST(DateFormat, MalformedFormatsAreReportedNotGuessed) {
    std::string error;
    EXPECT_FALSE(Culture::french().formatDate(at(2026, 1, 1), "Q", &error));
    EXPECT_NE(error.find("'Q'"), std::string::npos);
    EXPECT_FALSE(Culture::french().formatDate(at(2026, 1, 1), "dd 'open", &error));
    // Seven fraction digits are the finest a tick can express; eight are refused.
    EXPECT_FALSE(Culture::french().formatDate(at(2026, 1, 1), "ss.ffffffff", &error));
    EXPECT_FALSE(Culture::french().formatDate(at(2026, 1, 1), "d\\", &error));
    EXPECT_FALSE(Culture::french().formatDate(at(2026, 1, 1), "%", &error));
}

TEST(Culture, UpperAndLowerCaseOfFrenchLetters) {
    const Culture& fr = Culture::french();
    EXPECT_EQ(fr.toUpper("mercredi 23 décembre 2026"), "MERCREDI 23 DÉCEMBRE 2026");
    // Œ and Ÿ do not lie at the fixed distance from their small letters that É and À do, so they
    // need mappings of their own.
    EXPECT_EQ(fr.toUpper("février août çà où l'œuvre ÿ"), "FÉVRIER AOÛT ÇÀ OÙ L'ŒUVRE Ÿ");
    EXPECT_EQ(fr.toLower("FÉVRIER AOÛT ÇÀ L'ŒUVRE Ÿ"), "février août çà l'œuvre ÿ");
    // The signs × and ÷ sit among the accented letters at that same distance from each other, and
    // must not be turned into one another.
    EXPECT_EQ(fr.toUpper("straße × ÷"), "STRAßE × ÷");
    EXPECT_EQ(fr.toUpper("\xC3"), "\xEF\xBF\xBD"); // a cut sequence becomes U+FFFD
}

class CultureOfTheWorld : public test::TestWorld {};

TEST_F(CultureOfTheWorld, FollowsTheDeviceLanguage) {
    device().language = engine::SystemLanguage::French;
    EXPECT_EQ(engine::currentCulture(world).name(), "fr-FR");
    device().language = engine::SystemLanguage::German;
    // A language without a culture here falls back to English.
    EXPECT_EQ(engine::currentCulture(world).name(), "en-US");
    device().language = engine::SystemLanguage::English;
    EXPECT_EQ(engine::currentCulture(world).name(), "en-US");
}

TEST_F(CultureOfTheWorld, PinnedClockMovesWithTheWorld) {
    auto& cs = world.system<engine::CultureSystem>();
    cs.pinClock(at(2026, 12, 23, 23, 59, 59));
    EXPECT_EQ(engine::localNow(world), at(2026, 12, 23, 23, 59, 59));
    advance(1.5);
    // 1.5 seconds after 23:59:59 is half a second into the next day.
    EXPECT_EQ(engine::localNow(world), at(2026, 12, 24, 0, 0, 0, 500));
    cs.unpinClock();
    EXPECT_GT(engine::localNow(world).year(), 2000);
}
