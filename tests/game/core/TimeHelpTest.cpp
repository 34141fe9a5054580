/*
 * Checks the time helpers of myHelp: conversions between time points and counts, the compact date,
 * and the texts for spans and durations. The cases concentrate on where a format changes, such as
 * a full hour or day, and on negative spans.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "util/myHelp.h"

namespace {

using namespace std::chrono_literals;

TEST(TimeHelpTest, TimestampsCountFromTheUnixEpoch) {
    const auto when = myHelp::UnixTimeToDateTime(1'700'000'000'123ULL);
    EXPECT_EQ(myHelp::DateTimeToLongTimeStamp(when), 1'700'000'000'123ULL);
    // The 123 milliseconds are cut off in whole seconds.
    EXPECT_EQ(myHelp::DateTimeToTimeStamp(when), 1'700'000'000ULL);
    EXPECT_EQ(myHelp::TimeStampToDateTime(60), myHelp::timeStampStartTime + 60s);
    // This count does not start at the Unix epoch: at the epoch itself it is already far from
    // zero.
    EXPECT_EQ(myHelp::DateTimeToUnixTime(myHelp::timeStampStartTime), 621'355'968'000'000'000LL);
    // The two calls read the clock one after the other, hence the tolerance of two seconds.
    EXPECT_NEAR(static_cast<double>(myHelp::TotalMilliseconds()), myHelp::TotalSeconds() * 1000.0, 2000.0);
}

TEST(TimeHelpTest, YearMonthDayIsZeroPadded) {
    std::tm local{};
    local.tm_year = 2024 - 1900;
    // Months count from 0 in std::tm, so 2 is March. Noon keeps the date well away from midnight,
    // and -1 below lets mktime work out daylight saving.
    local.tm_mon = 2;
    local.tm_mday = 2;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    EXPECT_EQ(myHelp::GetTimeYMD(std::chrono::system_clock::from_time_t(std::mktime(&local))), "20240302");
}

struct SpanCase {
    myHelp::Duration span;
    const char* hoursMinutes;
    const char* hoursMinutesSeconds;
};

TEST(TimeHelpTest, SpanTextsCountDaysAsHours) {
    // A day adds 24 to the hours, so 24 + 2 hours show as 26. Parts are cut towards zero: -30
    // seconds still has zero minutes and reads "00:00", while -2 minutes gives empty text in the
    // short form.
    const SpanCase cases[] = {
        {0s, "00:00", "00:00:00"},
        {5min + 59s, "00:05", "00:05:59"},
        {24h + 2h + 3min + 4s, "26:03", "26:03:04"},
        {24h, "24:00", "24:00:00"},
        {-30s, "00:00", "00:00:-30"},
        {-2min, "", "00:-02:00"},
        {-1h, "", "-01:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(myHelp::TimeSpanToString(c.span), c.hoursMinutes) << c.span.count();
        EXPECT_EQ(myHelp::TimeSpanToString1(c.span), c.hoursMinutesSeconds) << c.span.count();
    }
}

TEST(TimeHelpTest, IntToTimeStringShowsHundredthsBelowAnHour) {
    // 65432 ms is 1 minute and 5.432 seconds, cut to hundredths. From one hour on, the text
    // changes to hours and minutes.
    EXPECT_EQ(myHelp::IntToTimeString(65'432), "01:05.43");
    EXPECT_EQ(myHelp::IntToTimeString(3'600'000), "01:00");
    EXPECT_EQ(myHelp::IntToTimeString(86'400'000), "24:00");
    EXPECT_EQ(myHelp::IntToTimeString(-3'600'000), "");
}

}  // namespace
