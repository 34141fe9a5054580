// LocalDate: the device's local calendar date as "YYYY-MM-DD", the day the play time and the daily
// limit count in. The clock is the system's, or one a test sets for the current runtime.
//
//   std::string today = LocalDate::Today();              // "2027-01-03"
//   std::string monday = LocalDate::DaysBefore(2);       // two calendar days earlier
//   LocalDate::SetClock([] { return someTimePoint; });   // a scripted clock (tests)
#pragma once

#include <chrono>
#include <functional>
#include <string>

class LocalDate {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    static std::string Today();
    // The date `days` calendar days before today (0: today).
    static std::string DaysBefore(int days);
    // Empty: the system clock again.
    static void SetClock(Clock clock);
};
