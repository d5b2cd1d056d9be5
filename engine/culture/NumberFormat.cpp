// Number formatting of Culture: standard and custom numeric format strings.

#include "engine/culture/Culture.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>
#include <vector>

namespace engine {

namespace {

// A decimal number: 0.digits x 10^scale, digits without leading or trailing zeros
// (zero has no digits).
struct Decimal {
    // 123.45 is "12345" with scale 3, and 0.05 is "5" with scale -1.
    std::string digits;
    int scale = 0;
    // Kept apart from the digits, so it can be set on a zero too; the formatting code decides
    // whether a sign is printed.
    bool negative = false;
    bool isZero() const { return digits.empty(); }
};

// Restores the form that isZero and the rounding rely on. Dropping a leading zero moves the first
// digit and so lowers the scale; dropping a trailing zero changes nothing in the value.
void trim(Decimal& d) {
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0')
        ++lead;
    d.digits.erase(0, lead);
    d.scale -= static_cast<int>(lead);
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.scale = 0;
}

// Reads "d.ddde+XX" (printf or to_chars scientific output).
Decimal fromScientific(std::string_view s, bool negative) {
    Decimal d;
    d.negative = negative;
    const size_t e = s.find('e');
    for (size_t i = 0; i < e && i < s.size(); ++i)
        if (s[i] != '.')
            d.digits += s[i];
    int exponent = 0;
    if (e != std::string_view::npos) {
        const bool minus = s[e + 1] == '-';
        // std::from_chars does not accept a '+', so the sign is stepped over and a minus is
        // applied by hand afterwards.
        const size_t from = e + (s[e + 1] == '+' || minus ? 2 : 1);
        std::from_chars(s.data() + from, s.data() + s.size(), exponent);
        if (minus)
            exponent = -exponent;
    }
    // Scientific text has one digit before the point, while Decimal has none, hence the extra 1:
    // "1.5e+02" becomes "15" with scale 3, which is 150.
    d.scale = exponent + 1;
    trim(d);
    return d;
}

// The value taken to `significant` digits (correctly rounded from the binary value).
Decimal fromDouble(double v, int significant) {
    char buf[64];
    // The precision of %e counts only the digits after the first one. The sign is taken from the
    // sign bit, which also catches negative zero.
    const int n = std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(v));
    return fromScientific(std::string_view(buf, static_cast<size_t>(n)), std::signbit(v));
}

// The shortest digits that read back as the same value: the fewest significant digits
// whose correctly rounded form parses back to `v` (what std::to_chars gives, written
// with printf so that every standard library gives the same digits).
template <class F> Decimal shortest(F v) {
    // max_digits10 digits (9 for float, 17 for double) are enough to read back the same value, so
    // the loop finds a match by its last round at the latest.
    constexpr int kMost = std::numeric_limits<F>::max_digits10;
    const double a = std::fabs(static_cast<double>(v));
    char buf[64];
    int n = 0;
    for (int digits = 1; digits <= kMost; ++digits) {
        n = std::snprintf(buf, sizeof buf, "%.*e", digits - 1, a);
        F back;
        // A float must be parsed as a float: "1e-01" reads back as exactly 0.1f, whereas as a
        // double it differs from the widened value and would cost more digits.
        if constexpr (std::is_same_v<F, float>)
            back = std::strtof(buf, nullptr);
        else
            back = std::strtod(buf, nullptr);
        if (back == std::fabs(v) || !std::isfinite(a))
            break;
    }
    return fromScientific(std::string_view(buf, static_cast<size_t>(n)), std::signbit(v));
}

Decimal fromInteger(long long v) {
    Decimal d;
    d.negative = v < 0;
    // Through unsigned arithmetic: the smallest value has no positive counterpart.
    unsigned long long u =
        v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    d.digits = std::to_string(u);
    // The scale is set before trimming, so trailing zeros survive in it: 1200 becomes "12" with
    // scale 4.
    d.scale = static_cast<int>(d.digits.size());
    trim(d);
    return d;
}

// Keeps the digits before position `keep` (counted from the first digit), rounding half
// away from zero.
void roundAt(Decimal& d, int keep) {
    // Nothing lies beyond the kept digits, so the value is already exact at this precision.
    if (keep >= static_cast<int>(d.digits.size()))
        return;
    // The rounding place is more than one position left of the first digit, so the value is below
    // half a unit there: 0.004 to one decimal has keep -1 and becomes zero.
    if (keep < 0) {
        d.digits.clear();
        trim(d);
        return;
    }
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        // Carries the round-up leftwards through the nines: 9.96 to one decimal turns "99" into
        // "00" and needs a new leading digit.
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (d.digits[static_cast<size_t>(i)] == '9') {
                d.digits[static_cast<size_t>(i)] = '0';
            } else {
                ++d.digits[static_cast<size_t>(i)];
                break;
            }
        }
        // The carry ran off the front, so a 1 is put there and the scale grows: 9.96 becomes 10.0.
        // With keep 0 the loop does not run at all, and 0.06 to one decimal becomes 0.1 this way.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.scale;
        }
    }
    trim(d);
}

// Digit at position i (0 is the first digit) of the unbounded expansion.
char digitAt(const Decimal& d, int i) {
    // Giving '0' on both sides of the stored digits lets callers pad with plain indexes: negative
    // ones are the zeros after the point in 0.05, those past the end the zeros of 1200.
    return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)] : '0';
}

// The scale is the number of integer digits. Values below 1 have a scale of 0 or less and give
// "0".
std::string integerDigits(const Decimal& d) {
    std::string s;
    for (int i = 0; i < d.scale; ++i)
        s += digitAt(d, i);
    return s.empty() ? "0" : s;
}

std::string grouped(const std::string& digits, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        out += digits[i];
        // Counting the digits still to come groups from the right without a reverse pass: 1234567
        // gets separators with 6 and 3 left, and none at the end.
        size_t left = digits.size() - 1 - i;
        if (left > 0 && left % 3 == 0)
            out += separator;
    }
    return out;
}

// Cuts the digits off without rounding, so callers run roundAt first. A null groupSep means no
// grouping.
std::string fixed(const Decimal& d, int decimals, const std::string& decimalSep,
                  const std::string* groupSep) {
    std::string ints = integerDigits(d);
    std::string out = groupSep ? grouped(ints, *groupSep) : ints;
    if (decimals > 0) {
        out += decimalSep;
        // Starts at the first digit after the point. For 0.05 the scale is -1, so positions -1 and
        // 0 give "05".
        for (int i = 0; i < decimals; ++i)
            out += digitAt(d, d.scale + i);
    }
    return out;
}

std::string exponentText(int exponent, int minDigits, bool alwaysSign) {
    std::string s;
    if (exponent < 0)
        s += '-';
    else if (alwaysSign)
        s += '+';
    // Padding applies to the digits alone, not the sign: 5 with three digits and a forced sign is
    // "+005".
    std::string n = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(n.size()) < minDigits)
        n.insert(0, static_cast<size_t>(minDigits) - n.size(), '0');
    return s + n;
}

// d.ddd in scientific notation with `decimals` decimals kept as given (trailing zeros
// shown only when `padZeros`).
std::string scientific(const Decimal& d, int decimals, bool padZeros, char e, int expDigits,
                       const std::string& decimalSep) {
    std::string out(1, digitAt(d, 0));
    std::string frac;
    for (int i = 1; i <= decimals; ++i)
        frac += digitAt(d, i);
    if (!padZeros)
        while (!frac.empty() && frac.back() == '0')
            frac.pop_back();
    if (!frac.empty())
        out += decimalSep + frac;
    out += e;
    // The mantissa shows one digit before the point, so the exponent is one less than the scale.
    // Zero has no digits and is given exponent 0.
    out += exponentText(d.isZero() ? 0 : d.scale - 1, expDigits, true);
    return out;
}

// ---- custom patterns ----

struct Pattern {
    // A view into the caller's format string, which must outlive the Pattern.
    std::string_view text;
    // firstIntZero is the index of the first '0' among the integer places, -1 for none, so
    // intPlaces - firstIntZero digits must be shown: "#,##0" has 4 places and index 3, so at least
    // 1. lastFracZero counts from 1, and decimals up to it are kept even when zero.
    int intPlaces = 0, firstIntZero = -1, fracPlaces = 0, lastFracZero = 0;
    bool grouping = false, hasDecimal = false, scientific = false, expPlus = false;
    int expDigits = 0, scaleCommas = 0, percent = 0, permille = 0;
};

bool isPermille(std::string_view s, size_t i) {
    // The sign takes three bytes in UTF-8, which is why callers skip two more after a match.
    return s.substr(i, 3) == "\u2030";
}

// First of two passes over a section: it counts places and markers, and applyPattern then walks
// the same text to print. Both must skip quotes and escapes alike, or the counts would not fit the
// output.
bool analyse(std::string_view s, Pattern& p, std::string& error) {
    p.text = s;
    int pendingCommas = 0;
    bool seenDigit = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\'' || c == '"') {
            size_t j = s.find(c, i + 1);
            // Rejecting an unclosed quote here lets applyPattern search for the closing one
            // without a check.
            if (j == std::string_view::npos)
                return error = "unclosed quote in '" + std::string(s) + "'", false;
            i = j;
        } else if (c == '\\') {
            ++i;
        } else if (c == '0' || c == '#') {
            if (p.hasDecimal) {
                ++p.fracPlaces;
                if (c == '0')
                    p.lastFracZero = p.fracPlaces;
            } else {
                // A comma's meaning depends on what follows. Before another integer place it turns
                // on grouping; commas still pending at the point or the end each divide by 1000.
                // "#,##0,," does both and shows 1234567890 as 1,235 with a comma separator.
                if (pendingCommas > 0 && seenDigit)
                    p.grouping = true;
                pendingCommas = 0;
                if (c == '0' && p.firstIntZero < 0)
                    p.firstIntZero = p.intPlaces;
                ++p.intPlaces;
            }
            seenDigit = true;
        } else if (c == ',') {
            if (seenDigit && !p.hasDecimal)
                ++pendingCommas;
        } else if (c == '.') {
            if (!p.hasDecimal) {
                p.scaleCommas += pendingCommas;
                pendingCommas = 0;
                p.hasDecimal = true;
            }
        } else if (c == '%') {
            ++p.percent;
        } else if (isPermille(s, i)) {
            ++p.permille;
            i += 2;
        } else if ((c == 'E' || c == 'e') && !p.scientific) {
            size_t j = i + 1;
            bool plus = false;
            if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
                plus = s[j] == '+';
                ++j;
            }
            size_t k = j;
            while (k < s.size() && s[k] == '0')
                ++k;
            // Without at least one '0' after it, the letter is ordinary text and is printed as it
            // stands.
            if (k > j) {
                p.scientific = true;
                p.expPlus = plus;
                p.expDigits = static_cast<int>(k - j);
                i = k - 1;
            }
        }
    }
    // With no decimal point, the commas still pending at the end have not been counted yet.
    if (!p.hasDecimal)
        p.scaleCommas += pendingCommas;
    return true;
}

std::string applyPattern(const Pattern& p, Decimal d, bool withSign, const Culture& culture,
                         const std::string& percentSymbol) {
    // Moving the scale multiplies by powers of ten exactly: 0.256 under "0%" goes from scale 0 to
    // 2 and prints 26%. Zero must keep scale 0.
    if (!d.isZero())
        d.scale += 2 * p.percent + 3 * p.permille - 3 * p.scaleCommas;
    int exponent = 0;
    std::string ints;
    if (p.scientific) {
        const int places = p.intPlaces > 0 ? p.intPlaces : 1;
        // Rounding comes before the exponent is read, because a carry can raise the scale: 9.999
        // under "0.00E+0" becomes 1.00E+1.
        roundAt(d, places + p.fracPlaces);
        if (!d.isZero()) {
            // Sets the point after the integer places and moves the rest into the exponent: 12345
            // under "0.00E+0" has scale 5 and one place, giving 1.23E+4.
            exponent = d.scale - places;
            d.scale = places;
        }
        for (int i = 0; i < places; ++i)
            ints += digitAt(d, i);
        // Leading '#' places drop leading zeros.
        const int minInt = p.firstIntZero >= 0 ? p.intPlaces - p.firstIntZero : 0;
        while (static_cast<int>(ints.size()) > minInt && !ints.empty() && ints[0] == '0')
            ints.erase(0, 1);
    } else {
        roundAt(d, d.scale + p.fracPlaces);
        // A scale of 0 or less leaves ints empty, so "#.##" prints 0.5 without a leading zero; a
        // '0' place brings it back through the padding below.
        for (int i = 0; i < d.scale; ++i)
            ints += digitAt(d, i);
        const int minInt = p.firstIntZero >= 0 ? p.intPlaces - p.firstIntZero : 0;
        if (static_cast<int>(ints.size()) < minInt)
            ints.insert(0, static_cast<size_t>(minInt) - ints.size(), '0');
    }
    std::string frac;
    for (int i = 0; i < p.fracPlaces; ++i)
        frac += digitAt(d, d.scale + i);
    // Trailing zeros under '#' places go, those up to the last '0' place stay: 1.5 under "0.0##"
    // keeps one decimal.
    while (static_cast<int>(frac.size()) > p.lastFracZero && frac.back() == '0')
        frac.pop_back();

    std::string out;
    // Tested after rounding, so -0.001 under "0.00" prints without a minus.
    if (withSign && d.negative && !d.isZero())
        out += '-';
    const int n = static_cast<int>(ints.size());
    int intSeen = 0, fracSeen = 0;
    bool afterDecimal = false, exponentDone = false;
    const std::string_view s = p.text;
    const auto emitInt = [&](int position) { // position counted from the right, from 1
        out += ints[static_cast<size_t>(n - position)];
        // A separator follows when a multiple of three digits remains to the right, even if
        // literal text stands between the places.
        if (p.grouping && position > 1 && (position - 1) % 3 == 0)
            out += culture.groupSeparator();
    };
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\'' || c == '"') {
            size_t j = s.find(c, i + 1);
            out += s.substr(i + 1, j - i - 1);
            i = j;
        } else if (c == '\\') {
            if (i + 1 < s.size())
                out += s[++i];
        } else if (c == '0' || c == '#') {
            if (afterDecimal || exponentDone) {
                // Places whose digit was trimmed from frac print nothing.
                if (fracSeen < static_cast<int>(frac.size()))
                    out += frac[static_cast<size_t>(fracSeen)];
                ++fracSeen;
                continue;
            }
            // The first place also prints the digits that exceed the places, so none are lost:
            // 12345 under "0-00" gives 123-45.
            if (intSeen == 0)
                for (int pos = n; pos > p.intPlaces; --pos)
                    emitInt(pos);
            const int position = p.intPlaces - intSeen;
            // A '#' place further left than the number reaches prints nothing.
            if (position <= n)
                emitInt(position);
            ++intSeen;
        } else if (c == '.') {
            if (!afterDecimal) {
                afterDecimal = true;
                // The separator depends on remaining decimals, so 2 under "0.#" prints as "2".
                if (!frac.empty())
                    out += culture.decimalSeparator();
            }
        } else if (c == ',') {
            // Grouping and scaling commas print nothing.
        } else if (c == '%') {
            out += percentSymbol;
        } else if (isPermille(s, i)) {
            out += "\u2030";
            i += 2;
        } else if ((c == 'E' || c == 'e') && p.scientific && !exponentDone) {
            // Prints the real exponent in place of the sign and zeros of the pattern, then skips
            // over them.
            size_t j = i + 1;
            if (j < s.size() && (s[j] == '+' || s[j] == '-'))
                ++j;
            while (j < s.size() && s[j] == '0')
                ++j;
            out += c;
            out += exponentText(exponent, p.expDigits, p.expPlus);
            exponentDone = true;
            i = j - 1;
        } else {
            out += c;
        }
    }
    return out;
}

// Splits at semicolons outside quotes and escapes. The parts are views into the format, still with
// their quotes.
std::vector<std::string_view> sections(std::string_view f) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            size_t j = f.find(c, i + 1);
            // An unclosed quote takes the rest of the text into this section, and analyse then
            // reports it.
            i = j == std::string_view::npos ? f.size() : j;
        } else if (c == ';') {
            out.push_back(f.substr(start, i - start));
            start = i + 1;
        }
    }
    // A format that ends in ';' gives an empty last section, which custom treats as absent.
    out.push_back(f.substr(start < f.size() ? start : f.size()));
    return out;
}

std::optional<std::string> custom(const Decimal& value, std::string_view format,
                                  const Culture& culture, std::string& error) {
    auto parts = sections(format);
    // Sections after the third are dropped before analysis, so even an unclosed quote in them goes
    // unreported.
    if (parts.size() > 3)
        parts.resize(3);
    std::vector<Pattern> patterns(parts.size());
    // The remaining sections are analysed even if unused, so a fault in any of them fails the
    // call.
    for (size_t i = 0; i < parts.size(); ++i)
        if (!analyse(parts[i], patterns[i], error))
            return std::nullopt;
    // Negative values use the second section, without a sign of their own, unless it is
    // empty; a value that rounds to zero uses the third.
    size_t which =
        value.negative && !value.isZero() && parts.size() >= 2 && !parts[1].empty() ? 1 : 0;
    const Pattern& chosen = patterns[which];
    // A trial run on a copy, with the same scaling and rounding as applyPattern, tells whether the
    // shown value would be zero: 0.004 under "0.00;-0.00;none" picks "none". The unrounded value
    // is what gets printed, since applyPattern scales it itself.
    Decimal rounded = value;
    if (!rounded.isZero())
        rounded.scale += 2 * chosen.percent + 3 * chosen.permille - 3 * chosen.scaleCommas;
    roundAt(rounded, chosen.scientific
                         ? (chosen.intPlaces > 0 ? chosen.intPlaces : 1) + chosen.fracPlaces
                         : rounded.scale + chosen.fracPlaces);
    if (rounded.isZero() && parts.size() == 3 && !parts[2].empty())
        which = 2;
    const std::string percent = "%";
    // Only the first section gets an automatic minus: -5 under "0;(0)" prints (5).
    return applyPattern(patterns[which], value, which == 0, culture, percent);
}

// Reads the digits after the letter, or gives the fallback if there are none. The result counts
// only when ok is true, which limits it to 99.
int parsePrecision(std::string_view f, int fallback, bool& ok) {
    ok = true;
    if (f.size() == 1)
        return fallback;
    int v = 0;
    auto r = std::from_chars(f.data() + 1, f.data() + f.size(), v);
    ok = r.ec == std::errc() && r.ptr == f.data() + f.size() && v <= 99;
    return v;
}

// One ASCII letter followed by nothing but digits, at most ten characters in total. Anything else
// is handled as a custom pattern, so "F2" is standard and "0.00" is not.
bool isStandard(std::string_view f) {
    if (f.empty() || !((f[0] >= 'A' && f[0] <= 'Z') || (f[0] >= 'a' && f[0] <= 'z')))
        return false;
    for (size_t i = 1; i < f.size(); ++i)
        if (f[i] < '0' || f[i] > '9')
            return false;
    return f.size() <= 10;
}

// Formats a decimal; `integer` holds the exact value of integer inputs (for D and X),
// `significant` the default precision of G, `roundTrip` the shortest digits for R.
std::optional<std::string> formatDecimal(const Culture& c, const std::string& percentPattern,
                                         Decimal d, std::string_view format, std::string* error,
                                         const long long* integer, int integerBits, int significant,
                                         std::optional<Decimal> roundTrip) {
    std::string message;
    const auto fail = [&](std::string m) -> std::optional<std::string> {
        if (error)
            *error = std::move(m);
        return std::nullopt;
    };
    if (format.empty())
        format = "G";
    if (!isStandard(format)) {
        auto r = custom(d, format, c, message);
        if (!r)
            return fail(message);
        return r;
    }
    bool ok = true;
    const char kind = format[0];
    const char upper = kind >= 'a' ? static_cast<char>(kind - 32) : kind;
    std::string sign = d.negative ? "-" : "";
    // Captures d by reference, so it sees the value as rounded by the case that calls it: -0.001
    // with F2 gives 0.00 without a minus.
    const auto signed_ = [&](std::string body) {
        return (d.isZero() || body.find_first_not_of("0.,") == std::string::npos) && sign == "-"
                   ? body
                   : sign + body;
    };
    switch (upper) {
    case 'D': {
        int digits = parsePrecision(format, 0, ok);
        if (!ok)
            break;
        if (!integer)
            return fail("'" + std::string(format) + "' needs an integer value");
        std::string s = integerDigits(d);
        // The padding counts digits only, and the sign comes on top: -42 with D4 is -0042.
        if (static_cast<int>(s.size()) < digits)
            s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
        return (d.negative ? "-" : "") + s;
    }
    case 'X': {
        int digits = parsePrecision(format, 0, ok);
        if (!ok)
            break;
        if (!integer)
            return fail("'" + std::string(format) + "' needs an integer value");
        unsigned long long u = static_cast<unsigned long long>(*integer);
        // A negative int arrives sign-extended to 64 bits; the mask cuts it back, so -1 prints as
        // FFFFFFFF and not as sixteen digits.
        if (integerBits == 32)
            u &= 0xFFFFFFFFull;
        char buf[32];
        std::snprintf(buf, sizeof buf, kind == 'X' ? "%0*llX" : "%0*llx", digits, u);
        return std::string(buf);
    }
    case 'F':
    case 'N': {
        int decimals = parsePrecision(format, 2, ok);
        if (!ok)
            break;
        // The scale is the number of integer digits, so adding the decimals gives the digits to
        // keep: 1234.567 with two decimals keeps 4 + 2.
        roundAt(d, d.scale + decimals);
        const std::string group = c.groupSeparator();
        return signed_(fixed(d, decimals, c.decimalSeparator(), upper == 'N' ? &group : nullptr));
    }
    case 'P': {
        int decimals = parsePrecision(format, 2, ok);
        if (!ok)
            break;
        // Multiplies by 100. Zero is left alone, because a scale of 2 would make integerDigits
        // print "00".
        if (!d.isZero())
            d.scale += 2;
        roundAt(d, d.scale + decimals);
        const std::string group = c.groupSeparator();
        std::string body = fixed(d, decimals, c.decimalSeparator(), &group);
        std::string text = percentPattern;
        // The pattern must contain an 'n', which marks where the number goes. The minus is placed
        // with the number, inside the pattern.
        text.replace(text.find('n'), 1, signed_(body));
        return text;
    }
    case 'E': {
        int decimals = parsePrecision(format, 6, ok);
        if (!ok)
            break;
        // One digit stands before the point, hence the extra 1: 12345 with E2 keeps "123" and
        // prints 1.23E+004.
        roundAt(d, decimals + 1);
        return (d.isZero() ? "" : sign) +
               scientific(d, decimals, true, kind, 3, c.decimalSeparator());
    }
    case 'G':
    case 'R': {
        int precision = upper == 'R' ? 0 : parsePrecision(format, 0, ok);
        if (!ok)
            break;
        // R takes the shortest digits when the caller supplies them; digits after the letter are
        // not read. Integers supply none and keep their exact digits in the next branch.
        if (upper == 'R' && roundTrip)
            d = *roundTrip;
        else if (precision <= 0 && integer)
            precision = 0; // every digit of an integer
        else {
            if (precision <= 0)
                precision = significant;
            roundAt(d, precision);
        }
        // Exponents from this limit on use scientific form. For plain G on integers, 1000 is
        // beyond reach, so they are written out in full; R switches at 15, so 1e15 prints as
        // 1E+15.
        const int limit = precision > 0 ? precision : (upper == 'R' ? 15 : 1000);
        const int exponent = d.isZero() ? 0 : d.scale - 1;
        // Small values stay in plain form down to exponent -4: 0.0001 is written out, 0.00001
        // becomes 1E-05.
        if (exponent > -5 && exponent < limit) {
            std::string s = integerDigits(d);
            std::string frac;
            // A negative scale starts the loop before the first digit, which supplies the zeros
            // after the point: 0.05 gives "05".
            for (int i = d.scale; i < static_cast<int>(d.digits.size()); ++i)
                frac += digitAt(d, i);
            if (!frac.empty())
                s += c.decimalSeparator() + frac;
            return (d.isZero() ? "" : sign) + s;
        }
        return sign + scientific(d, static_cast<int>(d.digits.size()) - 1, false,
                                 kind == 'g' || kind == 'r' ? 'e' : 'E', 2, c.decimalSeparator());
    }
    default:
        return fail("'" + std::string(format) + "' is not a number format");
    }
    // Reached only by the breaks above, when parsePrecision has rejected the digits after the
    // letter.
    return fail("bad precision in '" + std::string(format) + "'");
}

} // namespace

std::optional<std::string> Culture::formatNumber(double value, std::string_view format,
                                                 std::string* error) const {
    // NaN and the infinities return their culture text before the format is looked at, so even an
    // invalid format succeeds for them. The conversions below need finite values.
    if (std::isnan(value))
        return nan_;
    if (std::isinf(value))
        return value > 0 ? infinity_ : negativeInfinity_;
    // Fifteen digits hide binary noise, so 0.1 + 0.2 formats as 0.3; R uses the shortest exact
    // digits instead.
    return formatDecimal(*this, percentPattern_, fromDouble(value, 15), format, error, nullptr, 64,
                         15, shortest(value));
}

std::optional<std::string> Culture::formatNumber(float value, std::string_view format,
                                                 std::string* error) const {
    if (std::isnan(value))
        return nan_;
    if (std::isinf(value))
        return value > 0 ? infinity_ : negativeInfinity_;
    // A float holds fewer decimal digits, so it is cut to 7 and gets its shortest form from the
    // float overload, not from a widened double.
    return formatDecimal(*this, percentPattern_, fromDouble(value, 7), format, error, nullptr, 32,
                         7, shortest(value));
}

std::optional<std::string> Culture::formatNumber(long long value, std::string_view format,
                                                 std::string* error) const {
    // Passing the address of value marks the input as an integer, which D and X require and which
    // makes plain G keep the full digits.
    return formatDecimal(*this, percentPattern_, fromInteger(value), format, error, &value, 64, 19,
                         std::nullopt);
}

std::optional<std::string> Culture::formatNumber(int value, std::string_view format,
                                                 std::string* error) const {
    // formatDecimal takes a pointer to long long, so the int needs a widened copy that lives
    // through the call; the 32 tells X its real width.
    long long wide = value;
    return formatDecimal(*this, percentPattern_, fromInteger(wide), format, error, &wide, 32, 10,
                         std::nullopt);
}

} // namespace engine
