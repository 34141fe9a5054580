/*
 * Checks the text, number, vector and MD5 conversions of myHelp, mainly at their edges. The
 * conversions follow two policies: the tolerant ones turn bad text into zero, while the strict
 * ones throw and so make the caller handle the failure. The tests share no state and can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "util/myHelp.h"

namespace {

struct IntCase {
    const char* text;
    int expected;
};

TEST(ConvertHelpTest, StrToIntTurnsEveryFailureIntoZero) {
    // Outer spaces and a leading plus are accepted, but the text must be a number as a whole:
    // "12a" gives 0, not 12. The last case is beyond the int range of about 2.1 billion.
    const IntCase cases[] = {
        {"42", 42}, {" -7 ", -7}, {"+5", 5}, {"", 0}, {"12a", 0}, {"abc", 0}, {"1.5", 0}, {"99999999999", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(myHelp::StrToInt(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(myHelp::StrToInt(static_cast<const char*>(nullptr)), 0);
}

TEST(ConvertHelpTest, StrToUintAndStrToFloatAreTolerant) {
    EXPECT_EQ(myHelp::StrToUint("4000000000"), 4000000000u);
    // A negative text gives 0 instead of wrapping round to 4294967295.
    EXPECT_EQ(myHelp::StrToUint("-1"), 0u);
    EXPECT_FLOAT_EQ(myHelp::StrToFloat("2.5"), 2.5f);
    EXPECT_FLOAT_EQ(myHelp::StrToFloat("abc"), 0.0f);
    EXPECT_FLOAT_EQ(myHelp::StrToFloat(""), 0.0f);
    // 1e60 is above the largest float, about 3.4e38, and becomes 0 rather than infinity.
    EXPECT_FLOAT_EQ(myHelp::StrToFloat("1e60"), 0.0f);
}

TEST(ConvertHelpTest, StrToIntNoThousandDropsSeparatorsAndThrowsOnBadText) {
    EXPECT_EQ(myHelp::StrToIntNoThousand("1,234,567"), 1234567);
    EXPECT_EQ(myHelp::StrToIntNoThousand("12"), 12);
    EXPECT_THROW(myHelp::StrToIntNoThousand("1,2x"), std::invalid_argument);
    EXPECT_THROW(myHelp::StrToIntNoThousand(""), std::invalid_argument);
    // Without its commas this is 9999999999, a well-formed number that is too large for int, hence
    // a different exception from the one for bad text.
    EXPECT_THROW(myHelp::StrToIntNoThousand("9,999,999,999"), std::out_of_range);
}

TEST(ConvertHelpTest, FormatThousandsGroupsInThreesAndShowsZeroEmpty) {
    EXPECT_EQ(myHelp::FormatThousands(1500), "1,500");
    EXPECT_EQ(myHelp::FormatThousands(999), "999");
    EXPECT_EQ(myHelp::FormatThousands(1234567), "1,234,567");
    EXPECT_EQ(myHelp::FormatThousands(0), "");
}

TEST(ConvertHelpTest, SplitStringPicksThePieceAndThrowsPastTheEnd) {
    // The last argument is a zero-based index, so 1 picks "b" and 3 lies past the final piece.
    // Neighbouring separators keep an empty piece between them.
    EXPECT_EQ(myHelp::SplitString("a_b_c", 3, 1), "b");
    EXPECT_EQ(myHelp::SplitString("a__c", 0, 1), "");
    EXPECT_THROW(myHelp::SplitString("a_b_c", 3, 3), std::out_of_range);
}

TEST(ConvertHelpTest, VectorTextsRoundTrip) {
    EXPECT_EQ(myHelp::Vector3ToStr({1, 2, 0}), "1,2,0");
    EXPECT_EQ(myHelp::Vector2ToStr({0.5f, -3}), "0.5,-3");
    EXPECT_EQ(myHelp::StrToVector3("1;2;3", ';'), glm::vec3(1, 2, 3));
    EXPECT_EQ(myHelp::StrToVector2("4,5"), glm::vec2(4, 5));
    EXPECT_THROW(myHelp::StrToVector3("1;2", ';'), std::invalid_argument);
    EXPECT_THROW(myHelp::StrToVector2("4,x"), std::invalid_argument);
}

TEST(ConvertHelpTest, GroundPlaneConversionsSwapYAndZ) {
    // The height y is dropped on the way to 2D and comes back as 0, so a round trip loses it.
    EXPECT_EQ(myHelp::Vec3ToVec2({1, 2, 3}), glm::vec2(1, 3));
    EXPECT_EQ(myHelp::Vec2ToVec3({1, 3}), glm::vec3(1, 0, 3));
    EXPECT_FALSE(myHelp::ListVec3ToVec2(nullptr).has_value());
    const std::vector<glm::vec3> list{{1, 2, 3}, {4, 5, 6}};
    EXPECT_EQ(*myHelp::ListVec3ToVec2(&list), (std::vector<glm::vec2>{{1, 3}, {4, 6}}));
}

TEST(ConvertHelpTest, PosToIntRoundsHalvesToEvenAndRejectsOverflow) {
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(myHelp::PosToInt({2.5f, 3.5f, -0.6f}), glm::vec3(2, 4, -1));
    EXPECT_THROW(myHelp::PosToInt({40000.0f, 0, 0}), std::overflow_error);
}

TEST(ConvertHelpTest, ClearRepetitionKeepsFirstOccurrences) {
    EXPECT_EQ(myHelp::ClearRepetition(std::vector<int>{3, 1, 3, 2, 1}), (std::vector<int>{3, 1, 2}));
}

TEST(Md5HelpTest, FormatIsLowerCaseHexWithoutSeparators) {
    // 0x0A shows that a byte below 16 keeps its leading zero.
    const std::uint8_t bytes[] = {0x0A, 0xFF};
    EXPECT_EQ(myHelp::FormatMD5(bytes), "0aff");
    const std::string abc = "abc";
    const auto digest = myHelp::CreateMD5({reinterpret_cast<const std::uint8_t*>(abc.data()), abc.size()});
    EXPECT_EQ(myHelp::FormatMD5(digest), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
