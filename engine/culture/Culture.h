#pragma once
// The culture rules texts are made with: French (fr-FR) and English (en-US). The
// current culture follows the device's system language: French stays French, every
// other language is English (as the language variable of the framework decides).
//
// Date format strings follow the common .NET convention: a single letter is a standard
// format ("d" short date, "D" long date, "t" short time, "T" long time, "f"/"F" long
// date with short/long time, "g"/"G" short date with short/long time, "M" month and
// day, "Y" year and month, "s" sortable, "u" universal sortable, "U" universal full,
// "o" round trip, "r" RFC 1123); longer strings are custom patterns of d dd ddd dddd,
// M MM MMM MMMM, y yy yyy yyyy, h hh H HH, m mm, s ss, f... F..., t tt, g, K z zz zzz,
// the separators ':' and '/', quoted literals '...' or "...", '\' escapes and '%'.
//
//   French  "G" 23/12/2026 14:05:09     "D" mercredi 23 décembre 2026
//   English "G" 12/23/2026 2:05:09 PM   "D" Wednesday, December 23, 2026
//
// Number format strings: standard "D" "F" "N" "P" "G" "R" "E" "X" with an optional
// precision ("F2"), or custom patterns of '0', '#', '.', ',' (grouping, or scaling by
// 1000 before the point), '%', the per-mille sign, exponents ("0.0E+00"), literals and up to
// three ';' sections (positive, negative, zero). Values are first taken to 15
// significant digits (7 for single precision), then rounded half away from zero.

#include "engine/culture/DateTime.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class SystemLanguage;

class Culture {
public:
    static const Culture& french();
    static const Culture& english();
    // French for French, English for every other language.
    static const Culture& forLanguage(SystemLanguage language);

    // "fr-FR", "en-US".
    const std::string& name() const { return name_; }

    // The date and time formatted with `format`; none (and a message in `error` when
    // given) for an unknown standard format or an unclosed quote.
    std::optional<std::string> formatDate(const DateTime& date, std::string_view format,
                                          std::string* error = nullptr) const;
    // The general form "G": date followed by time, as the platform's default text.
    std::string generalDateTime(const DateTime& date) const;
    // The sortable form "s": yyyy-MM-ddTHH:mm:ss, the same in every culture.
    static std::string sortable(const DateTime& date);

    // The number formatted with `format` (empty: "G"); none (and a message in `error`
    // when given) for a malformed format or "D"/"X" with a fractional type.
    std::optional<std::string> formatNumber(double value, std::string_view format,
                                            std::string* error = nullptr) const;
    std::optional<std::string> formatNumber(float value, std::string_view format,
                                            std::string* error = nullptr) const;
    std::optional<std::string> formatNumber(long long value, std::string_view format,
                                            std::string* error = nullptr) const;
    std::optional<std::string> formatNumber(int value, std::string_view format,
                                            std::string* error = nullptr) const;

    // Upper and lower case of a UTF-8 text under this culture's rules (letters of the
    // Latin, Greek and Cyrillic alphabets; "é" -> "É", "œ" -> "Œ"). Invalid sequences
    // become U+FFFD.
    std::string toUpper(std::string_view text) const;
    std::string toLower(std::string_view text) const;

    struct DatePatterns {
        std::string shortDate, longDate, shortTime, longTime, monthDay, yearMonth;
    };
    const DatePatterns& patterns() const { return patterns_; }
    const std::string& dayName(int dayOfWeek) const { return days_.at(dayOfWeek % 7); }
    const std::string& monthName(int month) const { return months_.at((month - 1) % 12); }
    const std::string& decimalSeparator() const { return decimal_; }
    const std::string& groupSeparator() const { return group_; }

private:
    friend struct CultureData;
    Culture() = default;

    std::string name_;
    DatePatterns patterns_;
    std::array<std::string, 7> days_, abbreviatedDays_;
    std::array<std::string, 12> months_, abbreviatedMonths_;
    std::string am_, pm_, era_;
    std::string decimal_, group_, negative_ = "-", percent_, percentPattern_;
    std::string nan_ = "NaN", infinity_, negativeInfinity_;
};

} // namespace engine
