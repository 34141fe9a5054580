/*
 * Converts between time points and counts since 1970, and formats dates and spans as text. The
 * conversions all measure from timeStampStartTime, and the span formatters all split their input
 * through Parts, so a change to either reaches every caller. Conversions of a given time truncate,
 * while the two Total functions round the current time.
 */
#include "util/TimeHelp.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kEpochTicks = 621'355'968'000'000'000LL;

// C#'s "00": at least two digits, the sign in front.
std::string TwoDigits(std::int64_t value) {
    char buffer[32];
    // The width would count the minus sign, so the magnitude is formatted alone: -5 gives "-05",
    // where a plain %02lld would give "-5".
    std::snprintf(buffer, sizeof buffer, value < 0 ? "-%02lld" : "%02lld",
                  static_cast<long long>(value < 0 ? -value : value));
    return buffer;
}

struct SpanParts {
    std::int64_t hours;  // whole days counted as 24 hours
    std::int64_t minutes;
    std::int64_t seconds;
    std::int64_t milliseconds;
};

// The parts of a span as TimeSpan's components give them: each truncated toward zero.
SpanParts Parts(TimeHelp::Duration span) {
    const std::int64_t ticks = span.count();
    constexpr std::int64_t perMs = 10'000, perSecond = 1000 * perMs, perMinute = 60 * perSecond,
                           perHour = 60 * perMinute;
    // Division and remainder both truncate toward zero, so the parts of a negative span are zero
    // or negative: -90 minutes gives -1 hour and -30 minutes.
    return {ticks / perHour, (ticks / perMinute) % 60, (ticks / perSecond) % 60, (ticks / perMs) % 1000};
}

std::int64_t RoundHalfEven(double value) {
    // Under the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<std::int64_t>(std::nearbyint(value));
}

}  // namespace

const TimeHelp::DateTime TimeHelp::timeStampStartTime{};

TimeHelp::DateTime TimeHelp::UnixTimeToDateTime(std::uint64_t milliseconds) {
    return timeStampStartTime + std::chrono::milliseconds(milliseconds);
}

std::int64_t TimeHelp::DateTimeToUnixTime(DateTime time) {
    // Counts ticks from year 1, not milliseconds from 1970, so the result must not be fed to
    // UnixTimeToDateTime; the 1970 epoch itself gives kEpochTicks.
    return std::chrono::duration_cast<Duration>(time - timeStampStartTime).count() + kEpochTicks;
}

std::uint64_t TimeHelp::DateTimeToTimeStamp(DateTime time) {
    // Drops the fraction, so 10.6 s gives 10 where TotalSeconds would give 11. The unsigned result
    // expects a time from 1970 on.
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(time - timeStampStartTime).count());
}

std::uint64_t TimeHelp::DateTimeToLongTimeStamp(DateTime time) {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(time - timeStampStartTime).count());
}

TimeHelp::DateTime TimeHelp::TimeStampToDateTime(std::uint64_t seconds) {
    return timeStampStartTime + std::chrono::seconds(seconds);
}

TimeHelp::DateTime TimeHelp::LongTimeStampToDateTime(std::uint64_t milliseconds) {
    return UnixTimeToDateTime(milliseconds);
}

std::int64_t TimeHelp::TotalSeconds() {
    const std::chrono::duration<double> since = std::chrono::system_clock::now() - timeStampStartTime;
    return RoundHalfEven(since.count());
}

std::int64_t TimeHelp::TotalMilliseconds() {
    const std::chrono::duration<double, std::milli> since =
        std::chrono::system_clock::now() - timeStampStartTime;
    return RoundHalfEven(since.count());
}

std::string TimeHelp::GetNowTimeYMD() {
    return GetTimeYMD(std::chrono::system_clock::now());
}

std::string TimeHelp::GetTimeYMD(DateTime time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    // The date follows the machine's local time zone, so one instant can give different days on
    // different machines.
    localtime_r(&seconds, &local);
    return std::to_string(local.tm_year + 1900) + TwoDigits(local.tm_mon + 1) + TwoDigits(local.tm_mday);
}

std::string TimeHelp::TimeSpanToString(Duration span) {
    const SpanParts parts = Parts(span);
    if (parts.hours > 0) return TwoDigits(parts.hours) + ":" + TwoDigits(parts.minutes);
    // Hours are zero here, so a span of minus one minute or less gives empty text, while one of
    // only negative seconds still shows "00:00".
    if (parts.hours < 0 || parts.minutes < 0) return {};
    return "00:" + TwoDigits(parts.minutes);
}

std::string TimeHelp::TimeSpanToString1(Duration span) {
    const SpanParts parts = Parts(span);
    return TwoDigits(parts.hours) + ":" + TwoDigits(parts.minutes) + ":" + TwoDigits(parts.seconds);
}

std::string TimeHelp::IntToTimeString(int milliseconds) {
    const SpanParts parts = Parts(std::chrono::milliseconds(milliseconds));
    if (parts.hours > 0) return TwoDigits(parts.hours) + ":" + TwoDigits(parts.minutes);
    if (parts.hours < 0) return {};
    const float seconds =
        static_cast<float>(parts.seconds) + static_cast<float>(parts.milliseconds) / 1000.0f;
    char buffer[32];
    // The width of 5 includes the point and both decimals, which pads seconds to two digits: 65250
    // ms gives "01:05.25". From one hour up the seconds are dropped, so 3725000 ms gives "01:02".
    std::snprintf(buffer, sizeof buffer, "%05.2f", static_cast<double>(seconds));
    return TwoDigits(parts.minutes) + ":" + buffer;
}
