// TimeHelp: Unix timestamps and duration texts (reached as myHelp::TotalSeconds and so on).
//
//   std::string stamp = myHelp::GetNowTimeYMD();                       // "20240302"
//   std::string left = myHelp::TimeSpanToString(std::chrono::minutes(90)); // "01:30"
//
// A date-time is a point on the system clock, so "converted to local time" and "to UTC" keep
// the instant; only the calendar texts (GetNowTimeYMD) read the device's time zone.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

class TimeHelp {
public:
    using DateTime = std::chrono::system_clock::time_point;
    // C#-style ticks: 100 ns units.
    using Duration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

    // 1970-01-01 00:00:00 UTC, the origin of every timestamp below.
    static const DateTime timeStampStartTime;

    static DateTime UnixTimeToDateTime(std::uint64_t milliseconds);
    // Ticks (100 ns) since 0001-01-01 00:00 UTC.
    static std::int64_t DateTimeToUnixTime(DateTime time);
    static std::uint64_t DateTimeToTimeStamp(DateTime time);
    static std::uint64_t DateTimeToLongTimeStamp(DateTime time);
    static DateTime TimeStampToDateTime(std::uint64_t seconds);
    static DateTime LongTimeStampToDateTime(std::uint64_t milliseconds);
    static std::int64_t TotalSeconds();
    static std::int64_t TotalMilliseconds();

    // Local year, then month and day as two digits each: "20240302".
    static std::string GetNowTimeYMD();
    static std::string GetTimeYMD(DateTime time);

    // "HH:mm" with days counted as 24 hours; "" once negative by a whole minute.
    static std::string TimeSpanToString(Duration span);
    // "HH:mm:ss" with days counted as 24 hours.
    static std::string TimeSpanToString1(Duration span);
    // "HH:mm" from an hour on, else "mm:ss.ff"; "" when negative by an hour or more.
    static std::string IntToTimeString(int milliseconds);
};
