/*
 * Animates a number on a text from its present value to that value plus an amount. ScrollNumber
 * starts RunScroll as a routine tied to the text; RunScroll writes one eased value per frame
 * through FormatCount, then the exact sum, and calls scrollOver last.
 */
#include "ui/NumberScroll.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "host/GameHost.h"
#include "util/myHelp.h"

namespace {

// "###,###" of a value that may be negative.
std::string FormatCount(double value) {
    if (!std::isfinite(value)) return {};
    // The sign is split off first, because converting a negative double to an unsigned integer is
    // undefined. Fractions are cut.
    if (value < 0) {
        const std::string digits = myHelp::FormatThousands(static_cast<std::uint64_t>(-value));
        return digits.empty() ? digits : "-" + digits;
    }
    return myHelp::FormatThousands(static_cast<std::uint64_t>(value));
}

// Runs for the text, so the text is there whenever it resumes.
engine::Routine RunScroll(engine::Text* textNum, double addValue, double durationTime,
                          std::function<void()> scrollOver) {
    int finalValue = 0;
    double startValue = 0.0;
    try {
        const int current = myHelp::StrToIntNoThousand(textNum->text);
        finalValue = static_cast<int>(static_cast<double>(current) + addValue);
        startValue = myHelp::ParseDouble(textNum->text).value_or(current);
    } catch (const std::exception& error) {
        engine::Log::Error("ScrollNumber: \"", textNum->text, "\" is not a number: ", error.what());
        co_return;
    }
    double elapsed = 0.0;
    while (elapsed <= durationTime) {
        // At a zero duration the ease has no middle: show where it ends.
        const double t = durationTime > 0.0 ? elapsed / durationTime - 1.0 : 0.0;
        // Here t runs from -1 to 0, so the steps shrink towards the end. From 100, adding 120 over
        // 1 s, at 0.5 s t is -0.5 and the text shows 100 + 0.875 * 120 = 205.
        textNum->text = FormatCount(startValue + (1.0 + t * t * t) * addValue);
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // Frames seldom land exactly on the duration, so the sum is written once more.
    textNum->text = FormatCount(finalValue);
    if (scrollOver) scrollOver();
}

}  // namespace

engine::RoutineHandle ScrollNumber(engine::Text* TextNum, double AddValue, double durationTime,
                                   std::function<void()> scrollOver) {
    // Without a text nothing starts, and scrollOver is not called either.
    if (!TextNum) return {};
    return GameHost::Instance().StartRoutine(RunScroll(TextNum, AddValue, durationTime, std::move(scrollOver)),
                                             TextNum);
}
