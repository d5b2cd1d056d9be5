/*
 * Checks number formatting by custom patterns and by standard letter formats, in English and
 * French. Doubles go through two short helpers that turn a refusal into a visible text; floats and
 * integers call the culture directly, because their type changes the result.
 */
#include "engine/culture/Culture.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using engine::Culture;

namespace {

// The double parameter fixes the overload: an int or float passed here is formatted as a double. A
// refused format gives "<error>", which matches no expected text.
std::string en(double v, const char* f) {
    return Culture::english().formatNumber(v, f).value_or("<error>");
}
std::string fr(double v, const char* f) {
    return Culture::french().formatNumber(v, f).value_or("<error>");
}

} // namespace

TEST(NumberFormat, CustomPatterns) {
    struct Case {
        double value;
        const char* format;
        const char* expected;
    };
    // Halves round away from zero, and a result that rounds to zero loses its minus sign. Each
    // comma after the last digit place divides by 1000, so "#,," turns 1234567 into 1. A percent
    // sign multiplies by 100. A negative section replaces the minus sign, but -0.001 rounds to
    // zero in it and takes the zero section.
    const Case cases[] = {
        {1234.5, "0", "1235"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.125, "0.00", "0.13"},
        {-0.4, "0", "0"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {0.5, "#.##", ".5"},
        {0, "#", ""},
        {0, "0", "0"},
        {1234, "00000", "01234"},
        {1234567, "#,,", "1"},
        {0.256, "0.0%", "25.6%"},
        {-5, "0;(0)", "(5)"},
        {0, "0;(0);zero", "zero"},
        {-0.001, "0.0;(0.0);zero", "zero"},
        {12345, "0.00E+00", "1.23E+04"},
        {0.00012, "0.0e0", "1.2e-4"},
        {5, "'#'0 \\#", "#5 #"},
        {9.995, "0.00", "10.00"},
        {123, "0 'sec'", "123 sec"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(en(c.value, c.format), c.expected) << c.value << " with " << c.format;
}

TEST(NumberFormat, StandardFormats) {
    EXPECT_EQ(en(2.345, "F2"), "2.35");
    EXPECT_EQ(en(0.5, "F0"), "1");
    EXPECT_EQ(en(-1234.56, "N1"), "-1,234.6");
    EXPECT_EQ(en(-0.001, "F2"), "0.00");
    EXPECT_EQ(en(0.1234, "P1"), "12.3%");
    EXPECT_EQ(en(1234.5, "E2"), "1.23E+003");
    EXPECT_EQ(en(0.1, "G"), "0.1");
    EXPECT_EQ(en(1e20, "G"), "1E+20");
    EXPECT_EQ(en(0.0001, "G"), "0.0001");
    EXPECT_EQ(en(0.00001, "G"), "1E-05");
    EXPECT_EQ(en(0.1 + 0.2, "R"), "0.30000000000000004");
    // Widened to double, 0.1f shows its error at fifteen digits; the float overload below gives
    // plain 0.1.
    EXPECT_EQ(en(static_cast<double>(0.1f), "G"), "0.100000001490116");
    EXPECT_EQ(*Culture::english().formatNumber(0.1f, "G"), "0.1");
    EXPECT_EQ(*Culture::english().formatNumber(2.5f, "0"), "3");
    EXPECT_EQ(*Culture::english().formatNumber(42, "D5"), "00042");
    // The smallest integers have no positive counterpart in their own type, so simply negating
    // them before writing digits would overflow.
    EXPECT_EQ(*Culture::english().formatNumber(INT_MIN, "D"), "-2147483648");
    EXPECT_EQ(*Culture::english().formatNumber(LLONG_MIN, "0"), "-9223372036854775808");
    EXPECT_EQ(*Culture::english().formatNumber(255, "X"), "FF");
    EXPECT_EQ(*Culture::english().formatNumber(255, "x4"), "00ff");
    // A negative int is written as its 32-bit two's complement, hence eight digits.
    EXPECT_EQ(*Culture::english().formatNumber(-1, "X"), "FFFFFFFF");
    EXPECT_EQ(*Culture::english().formatNumber(1234567, "G"), "1234567");
    EXPECT_EQ(en(-0.0, "G"), "0");
    EXPECT_EQ(en(-0.0, "E1"), "0.0E+000");
    EXPECT_EQ(en(-0.00001, "G3"), "-1E-05");
    EXPECT_EQ(en(std::nan(""), "0.00"), "NaN");
    EXPECT_EQ(en(-std::numeric_limits<double>::infinity(), "0"), "-∞");
}

TEST(NumberFormat, FrenchSeparators) {
    // Groups are split by a narrow no-break space; the percent sign follows an ordinary no-break
    // space.
    EXPECT_EQ(fr(1234567.891, "#,##0.00"), "1\u202F234\u202F567,89");
    EXPECT_EQ(fr(-1234.56, "N1"), "-1\u202F234,6");
    EXPECT_EQ(fr(0.1234, "P1"), "12,3\u00A0%");
    EXPECT_EQ(fr(2.5, "0.0"), "2,5");
}

TEST(NumberFormat, MalformedFormatsAreReported) {
    std::string error;
    EXPECT_FALSE(Culture::english().formatNumber(1.0, "F999", &error));
    EXPECT_FALSE(Culture::english().formatNumber(1.0, "Q", &error));
    EXPECT_NE(error.find("'Q'"), std::string::npos);
    EXPECT_FALSE(Culture::english().formatNumber(1.0, "0 'open", &error));
    // "D" is for integers only.
    EXPECT_FALSE(Culture::english().formatNumber(1.5, "D", &error));
}
