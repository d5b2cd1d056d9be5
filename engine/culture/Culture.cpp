/*
 * Formats dates with the names and patterns of a culture, and changes the case of UTF-8 text.
 * formatDate() first expands a one-letter standard format into a pattern, then walks the pattern
 * one run of equal letters at a time, appending to the result. The two cultures are constant
 * objects built on first use and shared by reference. Case mapping works on code points through
 * fixed ranges and is the same for both cultures.
 */
#include "engine/culture/Culture.h"

#include "engine/culture/Utf8.h"
#include "engine/device/Device.h"

#include <cstdio>

namespace engine {

// Builds the two cultures; friend of Culture.
struct CultureData {
    static Culture makeFrench() {
        Culture c;
        c.name_ = "fr-FR";
        c.patterns_ = {"dd/MM/yyyy", "dddd d MMMM yyyy", "HH:mm",
                       "HH:mm:ss",   "d MMMM",           "MMMM yyyy"};
        // Starts on Sunday because dayOfWeek() is used directly as the index; the month lists
        // start in January and are indexed by month - 1.
        c.days_ = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};
        c.abbreviatedDays_ = {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."};
        c.months_ = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                     "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
        c.abbreviatedMonths_ = {"janv.", "févr.", "mars",  "avr.", "mai",  "juin",
                                "juil.", "août",  "sept.", "oct.", "nov.", "déc."};
        c.am_ = "AM";
        c.pm_ = "PM";
        c.era_ = "ap. J.-C.";
        c.decimal_ = ",";
        c.group_ = "\u202F";            // narrow no-break space
        c.percentPattern_ = "n\u00A0%"; // no-break space before the sign
        c.infinity_ = "∞";
        c.negativeInfinity_ = "-∞";
        return c;
    }
    static Culture makeEnglish() {
        Culture c;
        c.name_ = "en-US";
        c.patterns_ = {"M/d/yyyy", "dddd, MMMM d, yyyy", "h:mm tt", "h:mm:ss tt",
                       "MMMM d",   "MMMM yyyy"};
        c.days_ = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
        c.abbreviatedDays_ = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        c.months_ = {"January", "February", "March",     "April",   "May",      "June",
                     "July",    "August",   "September", "October", "November", "December"};
        c.abbreviatedMonths_ = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        c.am_ = "AM";
        c.pm_ = "PM";
        c.era_ = "A.D.";
        c.decimal_ = ".";
        c.group_ = ",";
        c.percentPattern_ = "n%";
        c.infinity_ = "∞";
        c.negativeInfinity_ = "-∞";
        return c;
    }
};

const Culture& Culture::french() {
    // Built by the first call, with initialisation that is thread-safe in C++, and kept until the
    // program ends, so the reference may be stored.
    static const Culture c = CultureData::makeFrench();
    return c;
}

const Culture& Culture::english() {
    static const Culture c = CultureData::makeEnglish();
    return c;
}

const Culture& Culture::forLanguage(SystemLanguage language) {
    // Languages other than French fall back to English.
    return language == SystemLanguage::French ? french() : english();
}

// ---- dates ---------------------------------------------------------------------------

namespace {

void appendNumber(std::string& out, long long value, int minDigits) {
    char buf[32];
    // Pads with zeros but never cuts: with two digits 7 becomes "07", while 2024 stays "2024".
    std::snprintf(buf, sizeof buf, "%0*lld", minDigits, value);
    out += buf;
}

// Length of the run of `c` starting at `i`.
size_t runLength(std::string_view f, size_t i) {
    size_t n = 1;
    while (i + n < f.size() && f[i + n] == f[i])
        ++n;
    return n;
}

// "+01:00" style offset; `digits` 1: "+1", 2: "+01", 3: "+01:00".
void appendOffset(std::string& out, int offsetMinutes, int form) {
    out += offsetMinutes < 0 ? '-' : '+';
    // The sign is written before the split into hours and minutes, so -30 still shows it: form 3
    // gives "-00:30".
    const int m = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    appendNumber(out, m / 60, form == 1 ? 1 : 2);
    if (form >= 3) {
        out += ':';
        appendNumber(out, m % 60, 2);
    }
}

// The first code point of a UTF-8 text.
std::string firstCharacter(const std::string& text) {
    if (text.empty())
        return {};
    size_t pos = 0;
    bool valid = true;
    // decode() moves pos past the first code point, so the cut below does not split a multi-byte
    // character.
    utf8::decode(text, pos, valid);
    return text.substr(0, pos);
}

} // namespace

std::string Culture::sortable(const DateTime& date) {
    // Dereferenced without a check because the pattern behind "s" holds only valid specifiers and
    // closed quotes. The result looks like 2024-03-05T14:07:09.
    return *english().formatDate(date, "s");
}

std::string Culture::generalDateTime(const DateTime& date) const {
    return *formatDate(date, "G");
}

std::optional<std::string> Culture::formatDate(const DateTime& date, std::string_view format,
                                               std::string* error) const {
    const auto fail = [&](std::string message) -> std::optional<std::string> {
        // The caller may pass no error string; the empty optional alone then signals the failure.
        if (error)
            *error = std::move(message);
        return std::nullopt;
    };
    if (format.empty())
        format = "G";

    const Culture* names = this;
    DateTime value = date;
    std::string pattern;
    // Length decides the meaning: for 5 March 2024 in English, "d" is the short date "3/5/2024",
    // while "dd" is a custom pattern giving "05".
    if (format.size() == 1) {
        const auto& p = patterns_;
        switch (format[0]) {
        case 'd':
            pattern = p.shortDate;
            break;
        case 'D':
            pattern = p.longDate;
            break;
        case 't':
            pattern = p.shortTime;
            break;
        case 'T':
            pattern = p.longTime;
            break;
        case 'f':
            pattern = p.longDate + " " + p.shortTime;
            break;
        case 'F':
            pattern = p.longDate + " " + p.longTime;
            break;
        case 'g':
            pattern = p.shortDate + " " + p.shortTime;
            break;
        case 'G':
            pattern = p.shortDate + " " + p.longTime;
            break;
        case 'm':
        case 'M':
            pattern = p.monthDay;
            break;
        case 'y':
        case 'Y':
            pattern = p.yearMonth;
            break;
        case 's':
            pattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
            break;
        case 'u':
            pattern = "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
            break;
        case 'U':
            pattern = p.longDate + " " + p.longTime;
            // Converted before any field is read, so the day and even the year can differ from
            // those of the date passed in.
            value = date.toUtc();
            break;
        case 'o':
        case 'O':
            pattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
            break;
        case 'r':
        case 'R':
            // GMT has to be quoted, or its M would be replaced by the month number. The names come
            // from English whichever culture is formatting.
            pattern = "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
            value = date.toUtc();
            names = &english();
            break;
        default:
            return fail("'" + std::string(format) + "' is not a date format");
        }
        // format is only a view, so pattern is declared outside this block to stay alive during
        // the walk. Later error messages quote the expanded pattern.
        format = pattern;
    }

    std::string out;
    const int year = value.year(), month = value.month(), day = value.day();
    const int hour = value.hour();
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        // n is also how far the loop advances. Cases that consume something other than the whole
        // run overwrite it.
        size_t n = runLength(format, i);
        switch (c) {
        case 'd':
            // For the 5th, "d" gives "5" and "dd" gives "05"; three letters give the short name
            // and four or more the full one. Months follow the same rule.
            if (n <= 2)
                appendNumber(out, day, static_cast<int>(n));
            else
                out += n == 3 ? names->abbreviatedDays_[value.dayOfWeek()]
                              : names->days_[value.dayOfWeek()];
            break;
        case 'M':
            if (n <= 2)
                appendNumber(out, month, static_cast<int>(n));
            else
                out += n == 3 ? names->abbreviatedMonths_[month - 1] : names->months_[month - 1];
            break;
        case 'y':
            // For 2005, "y" gives "5" and "yy" gives "05"; longer runs pad the whole year, so
            // "yyyyy" gives "02005".
            if (n <= 2)
                appendNumber(out, year % 100, static_cast<int>(n));
            else
                appendNumber(out, year, static_cast<int>(n));
            break;
        case 'h':
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            appendNumber(out, hour % 12 == 0 ? 12 : hour % 12, n >= 2 ? 2 : 1);
            break;
        case 'H':
            appendNumber(out, hour, n >= 2 ? 2 : 1);
            break;
        case 'm':
            appendNumber(out, value.minute(), n >= 2 ? 2 : 1);
            break;
        case 's':
            appendNumber(out, value.second(), n >= 2 ? 2 : 1);
            break;
        case 'f':
        case 'F': {
            if (n > 7)
                return fail("too many fraction digits in '" + std::string(format) + "'");
            std::string digits;
            appendNumber(digits, value.subSecondTicks(), 7);
            // Cuts without rounding: 1239999 with "ff" gives "12". The padding to seven digits
            // above keeps leading zeros, so 50000 with "fff" gives "005".
            digits.resize(n);
            if (c == 'F') {
                while (!digits.empty() && digits.back() == '0')
                    digits.pop_back();
                // Nothing to show: the separator before the fraction goes too.
                if (digits.empty() && !out.empty() && out.back() == '.')
                    out.pop_back();
            }
            out += digits;
            break;
        }
        case 't': {
            const std::string& d = hour < 12 ? names->am_ : names->pm_;
            out += n == 1 ? firstCharacter(d) : d;
            break;
        }
        case 'g':
            out += names->era_;
            break;
        case 'K':
            // Each K is handled by itself. A date that is neither UTC nor local adds nothing.
            n = 1;
            if (value.kind() == DateTime::Kind::Utc)
                out += 'Z';
            else if (value.kind() == DateTime::Kind::Local)
                appendOffset(out, value.utcOffsetMinutes(), 3);
            break;
        case 'z':
            appendOffset(out, value.utcOffsetMinutes(), n >= 3 ? 3 : static_cast<int>(n));
            break;
        case ':':
            n = 1;
            out += ':';
            break;
        case '/':
            n = 1;
            out += '/';
            break;
        case '\'':
        case '"': {
            // The text runs to the next quote of the same kind, so the other kind can appear
            // inside it. A backslash takes the following character literally, even a quote.
            size_t j = i + 1;
            for (; j < format.size() && format[j] != c; ++j) {
                if (format[j] == '\\' && j + 1 < format.size())
                    ++j;
                out += format[j];
            }
            if (j >= format.size())
                return fail("unclosed quote in '" + std::string(format) + "'");
            // Counts both quotes: 'T' advances by 3.
            n = j - i + 1;
            break;
        }
        case '%':
            // The next letter alone, as a custom specifier ("%d" is the day).
            if (i + 1 >= format.size() || format[i + 1] == '%')
                return fail("'%' must be followed by a specifier in '" + std::string(format) + "'");
            {
                std::string single(1, format[i + 1]);
                // A one-letter custom pattern: formatted through a quoted empty literal
                // so that it is not read as a standard format.
                auto part = formatDate(value, "''" + single, error);
                // The inner call has already filled in error.
                if (!part)
                    return std::nullopt;
                out += *part;
            }
            n = 2;
            break;
        case '\\':
            if (i + 1 >= format.size())
                return fail("'\\' at the end of '" + std::string(format) + "'");
            out += format[i + 1];
            n = 2;
            break;
        default:
            n = 1;
            // Bytes of multi-byte UTF-8 characters also come through here one at a time, and so
            // reach the result unchanged.
            out += c;
            break;
        }
        i += n;
    }
    return out;
}

// ---- case ------------------------------------------------------------------------------

namespace {

// Maps one code point to one code point for Latin, Greek and Cyrillic ranges; others come back
// unchanged. A letter whose capital would need two characters stays as it is, such as ß.
char32_t upperOf(char32_t c) {
    if (c >= 'a' && c <= 'z')
        return c - 0x20;
    if (c < 0x80)
        return c;
    // 0xF7 is the division sign, which sits among the letters but has no case.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 0x20;
    if (c == 0xFF)
        return 0x178;
    if (c == 0x131)
        return 'I';
    if (c == 0x17F)
        return 'S';
    // In these ranges capitals are even and their small letters follow: 0x101 (ā) becomes 0x100
    // (Ā).
    if ((c >= 0x100 && c <= 0x137 && c != 0x130) || (c >= 0x14A && c <= 0x177))
        return (c & 1) ? c - 1 : c;
    // Here the parity is reversed, with capitals odd: 0x142 (ł) becomes 0x141 (Ł). Testing these
    // ranges with the rule above would pair the wrong letters.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c : c - 1;
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
        return c - 0x20;
    // Final sigma shares its capital with the ordinary one; subtracting 0x20 would land on an
    // unassigned code point.
    if (c == 0x3C2)
        return 0x3A3;
    if (c >= 0x430 && c <= 0x44F)
        return c - 0x20;
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    return c;
}

// Mirrors upperOf(), but a round trip can change the letter: ς goes up to Σ and comes back as σ,
// and ı comes back as i.
char32_t lowerOf(char32_t c) {
    if (c >= 'A' && c <= 'Z')
        return c + 0x20;
    if (c < 0x80)
        return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    if (c == 0x178)
        return 0xFF;
    // The dotted capital İ lies in the paired range below but has no partner there, so it is
    // handled first.
    if (c == 0x130)
        return 'i';
    if ((c >= 0x100 && c <= 0x137 && c != 0x131) || (c >= 0x14A && c <= 0x177))
        return (c & 1) ? c : c + 1;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? c + 1 : c;
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2)
        return c + 0x20;
    if (c >= 0x410 && c <= 0x42F)
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    return c;
}

template <class F> std::string mapCase(std::string_view text, F map) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[pos]);
        // ASCII skips decoding. Both mappings keep ASCII within ASCII, so the cast to char loses
        // nothing.
        if (b < 0x80) {
            out += static_cast<char>(map(b));
            ++pos;
            continue;
        }
        bool valid = true;
        utf8::append(out, map(utf8::decode(text, pos, valid)));
    }
    return out;
}

} // namespace

std::string Culture::toUpper(std::string_view text) const {
    return mapCase(text, upperOf);
}
std::string Culture::toLower(std::string_view text) const {
    return mapCase(text, lowerOf);
}

} // namespace engine
