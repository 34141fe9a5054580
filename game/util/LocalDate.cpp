/*
 * Gives local calendar dates as text. Today goes through DaysBefore, which reads Now(), so a clock
 * set for the runtime moves both.
 */
#include "util/LocalDate.h"

#include <cstdio>
#include <ctime>

#include "engine/core/Services.h"

namespace {

struct ClockState {
    LocalDate::Clock clock;
};

std::chrono::system_clock::time_point Now() {
    const auto& clock = engine::RuntimeState<ClockState>().clock;
    return clock ? clock() : std::chrono::system_clock::now();
}

std::string Format(std::tm date) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.tm_year + 1900, date.tm_mon + 1, date.tm_mday);
    return text;
}

}  // namespace

std::string LocalDate::Today() {
    return DaysBefore(0);
}

std::string LocalDate::DaysBefore(int days) {
    const std::time_t now = std::chrono::system_clock::to_time_t(Now());
    std::tm date{};
    localtime_r(&now, &date);
    // Noon of the day, stepped back by calendar days: a daylight-saving hour never skips a date.
    date.tm_hour = 12;
    date.tm_min = 0;
    date.tm_sec = 0;
    // May leave the month: 3 January less 5 is day -2, which mktime turns into 29 December.
    date.tm_mday -= days;
    // Negative lets mktime find whether daylight saving holds on the target day, instead of
    // keeping today's flag.
    date.tm_isdst = -1;
    const std::time_t then = std::mktime(&date);
    std::tm out{};
    localtime_r(&then, &out);
    return Format(out);
}

void LocalDate::SetClock(Clock clock) {
    engine::RuntimeState<ClockState>().clock = std::move(clock);
}
