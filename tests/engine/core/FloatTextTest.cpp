// Numbers in the tables and the stored data go through std::to_chars / std::from_chars; the
// browser build supplies the float forms itself (engine/backend/web/compat/charconv), so both
// builds must agree on these cases.
#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

namespace {

TEST(FloatTextTest, ShortestTextReadsBackToTheSameFloat) {
    struct Case {
        float value;
        const char* text;
    };
    // The shorter of the fixed and exponent forms wins: 1e+06 has 5 characters against 7 for
    // 1000000, and 0.001 ties with 1e-03 and stays fixed. The sum is done in float, where it
    // rounds to the same value as 0.3f.
    for (const Case& c : {Case{0.3f, "0.3"}, Case{1.0f, "1"}, Case{-2.5f, "-2.5"}, Case{1e-7f, "1e-07"},
                          Case{16777216.0f, "16777216"}, Case{0.1f + 0.2f, "0.3"}, Case{100.0f, "100"},
                          Case{1e6f, "1e+06"}, Case{0.001f, "0.001"}, Case{123.456f, "123.456"},
                          Case{0.0f, "0"}}) {
        char buffer[32];
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, c.value);
        ASSERT_EQ(error, std::errc{});
        // to_chars writes no terminating zero, so the text is bounded by the returned end.
        EXPECT_EQ(std::string(buffer, end), c.text) << c.text;
        float back = 0.0f;
        std::from_chars(buffer, end, back);
        EXPECT_EQ(back, c.value) << c.text;
    }
}

TEST(FloatTextTest, ReadingTakesThePlainDecimalFormOnly) {
    struct Case {
        std::string_view text;
        bool accepted;
        double value;
        // Characters consumed before reading stopped: "-0.125x" stops at the x after 6, and "0x10"
        // reads the zero and stops after 1, since no hex prefix is known.
        std::size_t used;
    };
    for (const Case& c : {Case{"2.5", true, 2.5, 3}, Case{"-0.125x", true, -0.125, 6}, Case{"1e3", true, 1000.0, 3},
                          Case{"+1", false, 0, 0}, Case{" 1", false, 0, 0}, Case{"0x10", true, 0.0, 1},
                          Case{"", false, 0, 0}, Case{"abc", false, 0, 0}}) {
        double value = 0.0;
        const auto [end, error] = std::from_chars(c.text.data(), c.text.data() + c.text.size(), value);
        EXPECT_EQ(error == std::errc{}, c.accepted) << c.text;
        // For refused text the table's value and used mean nothing.
        if (!c.accepted) continue;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(static_cast<std::size_t>(end - c.text.data()), c.used) << c.text;
    }
}

}  // namespace
