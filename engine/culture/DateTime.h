#pragma once
// A calendar date and time of day in the proleptic Gregorian calendar, kept as a count
// of 100-nanosecond ticks since 00:00 on 1 January of year 1, from year 1 to year 9999.
// A local date and time also carries the offset of the local zone from UTC, which the
// zone specifiers of date format strings ("K", "z", "zzz") and the UTC forms print.

#include <cstdint>
#include <optional>

namespace engine {

class DateTime {
public:
    static constexpr int64_t kTicksPerMillisecond = 10'000;
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
    // 23:59:59.9999999 on 31 December 9999.
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
    // 00:00 on 1 January 1970.
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    enum class Kind { Unspecified, Utc, Local };

    // 00:00 on 1 January of year 1.
    constexpr DateTime() = default;

    // None when a field is out of its range (month 1-12, day in the month, hour 0-23,
    // minute and second 0-59, millisecond 0-999, year 1-9999).
    static std::optional<DateTime> fromParts(int year, int month, int day, int hour = 0,
                                             int minute = 0, int second = 0, int millisecond = 0,
                                             Kind kind = Kind::Unspecified);
    // None when ticks lie outside 0 ... kMaxTicks.
    static std::optional<DateTime> fromTicks(int64_t ticks, Kind kind = Kind::Unspecified,
                                             int utcOffsetMinutes = 0);
    // The machine's local date and time now, with its zone offset.
    static DateTime localNow();
    // The local date and time of a moment given as 100-ns ticks since 1970 UTC.
    static DateTime localFromUnixTicks(int64_t unixTicks);
    static DateTime utcNow();

    int64_t ticks() const { return ticks_; }
    Kind kind() const { return kind_; }
    // Minutes to add to UTC to get this local time (+60 for UTC+01:00); 0 unless local.
    int utcOffsetMinutes() const { return offsetMinutes_; }

    int year() const;
    int month() const;
    int day() const;
    int hour() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
    int minute() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
    int second() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
    int millisecond() const { return static_cast<int>(ticks_ / kTicksPerMillisecond % 1000); }
    // The ticks within the second, 0 ... 9,999,999.
    int subSecondTicks() const { return static_cast<int>(ticks_ % kTicksPerSecond); }
    // 0 is Sunday, 6 Saturday.
    int dayOfWeek() const { return static_cast<int>((ticks_ / kTicksPerDay + 1) % 7); }
    int dayOfYear() const;

    // This date moved by a span of ticks; none when the result leaves years 1-9999.
    std::optional<DateTime> addTicks(int64_t span) const;
    // The span of days, hours, minutes and seconds, each any int; none when out of range.
    std::optional<DateTime> add(int days, int hours, int minutes, int seconds) const;
    // The same moment in UTC (a local time loses its offset); others unchanged.
    DateTime toUtc() const;

    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
    friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.ticks_ <=> b.ticks_; }

    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month);

private:
    int64_t ticks_ = 0;
    Kind kind_ = Kind::Unspecified;
    int offsetMinutes_ = 0;
};

} // namespace engine
