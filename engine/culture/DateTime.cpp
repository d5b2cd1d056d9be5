/*
 * Converts between a tick count and calendar fields, and reads the machine's clock into that form.
 * Building a date turns civil fields into a day number relative to 1970, shifts it to start at
 * year 1 and scales it to ticks. The year, month and day getters run that path backwards on each
 * call, since only ticks are stored. Clock readings, arithmetic and the UTC conversion go through
 * fromTicks for their range check, while fromParts checks its fields itself and writes the members
 * directly.
 */
#include "engine/culture/DateTime.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {

// Days from 1 January 1970 to 1 January of year 1.
constexpr int64_t kDaysTo1970 = 719'162;

// Days since 1 January 1970 of a civil date (H. Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, int m, int d) {
    // The year starts in March here, so January and February count with the year before and the
    // leap day comes last. For 1 March 2000, era is 5, yoe and doy are 0, and the result is 5 *
    // 146097 - 719468 = 11017.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year, month, day;
};

Civil civilFromDays(int64_t z) {
    z += 719468;
    // Subtracting 146096 first makes the division round down for negative days, which keeps doe
    // within 0 ... 146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The leap days passed so far are taken out before dividing by 365; otherwise the last day of
    // a leap cycle would spill into the next year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month 0 is March. With doy 31, mp is 157 / 153 = 1 (April) and the day is 31 - 31 + 1 = 1.
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

Civil civilOf(int64_t ticks) {
    return civilFromDays(ticks / DateTime::kTicksPerDay - kDaysTo1970);
}

} // namespace

bool DateTime::isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<DateTime> DateTime::fromParts(int year, int month, int day, int hour, int minute,
                                            int second, int millisecond, Kind kind) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
        return std::nullopt;
    // For 1 January of year 1 daysFromCivil gives -719162, so the sum is 0 and ticks start there.
    const int64_t days = daysFromCivil(year, month, day) + kDaysTo1970;
    DateTime t;
    t.ticks_ = days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
               second * kTicksPerSecond + millisecond * kTicksPerMillisecond;
    t.kind_ = kind;
    return t;
}

std::optional<DateTime> DateTime::fromTicks(int64_t ticks, Kind kind, int utcOffsetMinutes) {
    if (ticks < 0 || ticks > kMaxTicks)
        return std::nullopt;
    DateTime t;
    t.ticks_ = ticks;
    t.kind_ = kind;
    t.offsetMinutes_ = kind == Kind::Local ? utcOffsetMinutes : 0;
    return t;
}

DateTime DateTime::localFromUnixTicks(int64_t unixTicks) {
    // Whole seconds go through the C library for the zone rules; the rest is kept.
    int64_t secs = unixTicks / kTicksPerSecond;
    int64_t rest = unixTicks % kTicksPerSecond;
    // Division truncates towards zero, so a moment before 1970 needs its remainder made positive:
    // -1 tick becomes second -1 plus 9,999,999 ticks.
    if (rest < 0) {
        rest += kTicksPerSecond;
        --secs;
    }
    std::time_t tt = static_cast<std::time_t>(secs);
    std::tm local{};
    localtime_r(&tt, &local);
    const int offsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
    // The ticks are shifted by the zone offset in seconds, while the stored offset is in whole
    // minutes.
    const int64_t localTicks = kUnixEpochTicks + (secs + local.tm_gmtoff) * kTicksPerSecond + rest;
    auto t = fromTicks(localTicks, Kind::Local, offsetMinutes);
    return t ? *t : DateTime{};
}

DateTime DateTime::localNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return localFromUnixTicks(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() /
                              100);
}

DateTime DateTime::utcNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const int64_t sinceEpoch =
        std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
    auto t = fromTicks(kUnixEpochTicks + sinceEpoch, Kind::Utc);
    return t ? *t : DateTime{};
}

int DateTime::year() const {
    return civilOf(ticks_).year;
}
int DateTime::month() const {
    return civilOf(ticks_).month;
}
int DateTime::day() const {
    return civilOf(ticks_).day;
}

int DateTime::dayOfYear() const {
    const Civil c = civilOf(ticks_);
    return static_cast<int>(daysFromCivil(c.year, c.month, c.day) - daysFromCivil(c.year, 1, 1)) +
           1;
}

std::optional<DateTime> DateTime::addTicks(int64_t span) const {
    // Both operands are bounded (ticks by kMaxTicks), so the check itself cannot overflow.
    if (span > kMaxTicks - ticks_ || span < -ticks_)
        return std::nullopt;
    // Kind and offset are carried over unchanged; the zone rules are not consulted again for the
    // new date.
    return fromTicks(ticks_ + span, kind_, offsetMinutes_);
}

std::optional<DateTime> DateTime::add(int days, int hours, int minutes, int seconds) const {
    // The whole range is under 3.7 million days (88 million hours); a larger part can
    // only leave it, and would overflow the product below.
    constexpr int64_t kRangeDays = kMaxTicks / kTicksPerDay + 1;
    // With days and hours capped, the four products add up to less than 7.7e18 even for extreme
    // minutes and seconds, so span fits in int64_t.
    if (days > kRangeDays || days < -kRangeDays || hours / 24 > kRangeDays ||
        hours / 24 < -kRangeDays)
        return std::nullopt;
    const int64_t span = int64_t{days} * kTicksPerDay + int64_t{hours} * kTicksPerHour +
                         int64_t{minutes} * kTicksPerMinute + int64_t{seconds} * kTicksPerSecond;
    return addTicks(span);
}

DateTime DateTime::toUtc() const {
    if (kind_ != Kind::Local)
        return *this;
    auto t = fromTicks(ticks_ - int64_t{offsetMinutes_} * kTicksPerMinute, Kind::Utc);
    if (!t) // a local time within hours of the ends of the range
        t = fromTicks(ticks_ < kTicksPerDay ? 0 : kMaxTicks, Kind::Utc);
    // Both fallback values lie within the range of fromTicks, so t holds a value here.
    return *t;
}

} // namespace engine
