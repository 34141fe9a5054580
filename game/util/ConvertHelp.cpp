/*
 * Turns text into numbers and vectors and writes them back as text. The number parsers meet in
 * ParseWhole, which trims, drops one leading plus and insists that std::from_chars uses up the
 * rest, reporting failure as none. The public helpers differ in what they make of that none: some
 * pass it on, some return 0 and others throw. Nothing here keeps state between calls.
 */
#include "util/ConvertHelp.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// std::from_chars does not accept a leading '+', so one is removed. "+-5" keeps its plus and
// therefore still fails, as does a lone "+".
std::string_view StripPlus(std::string_view text) {
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
    text = StripPlus(Trim(text));
    if (text.empty()) return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "12abc" yields 12 without an error but stops early, while a number
    // too big for T sets the error.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The pieces are views into text, which must outlive them. Empty pieces are kept: "a__b" split at
// '_' gives three, and empty text gives one.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        pieces.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return pieces;
}

float StrictFloat(std::string_view piece) {
    const auto value = ConvertHelp::ParseDouble(piece);
    if (!value) throw std::invalid_argument("not a number: \"" + std::string(piece) + "\"");
    return static_cast<float>(*value);
}

std::string ShortFloat(float value) {
    char buffer[32];
    // Without a precision, std::to_chars writes the shortest digits that still identify the float,
    // so 0.1f becomes "0.1".
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::string("0");
}

}  // namespace

std::string ConvertHelp::SplitString(std::string_view x, int /*y*/, int z) {
    const auto pieces = Split(x, '_');
    if (z < 0 || static_cast<std::size_t>(z) >= pieces.size())
        throw std::out_of_range("SplitString: no piece " + std::to_string(z) + " in \"" + std::string(x) +
                                "\"");
    return std::string(pieces[static_cast<std::size_t>(z)]);
}

std::string ConvertHelp::Vector3ToStr(const glm::vec3& v) {
    return ShortFloat(v.x) + "," + ShortFloat(v.y) + "," + ShortFloat(v.z);
}

std::string ConvertHelp::Vector2ToStr(const glm::vec2& v) {
    return ShortFloat(v.x) + "," + ShortFloat(v.y);
}

glm::vec3 ConvertHelp::StrToVector3(std::string_view text, char separator) {
    const auto pieces = Split(text, separator);
    // Only a lower bound: pieces past the third are ignored.
    if (pieces.size() < 3) throw std::invalid_argument("StrToVector3: \"" + std::string(text) + "\"");
    return {StrictFloat(pieces[0]), StrictFloat(pieces[1]), StrictFloat(pieces[2])};
}

glm::vec2 ConvertHelp::StrToVector2(std::string_view text) {
    const auto pieces = Split(text, ',');
    if (pieces.size() < 2) throw std::invalid_argument("StrToVector2: \"" + std::string(text) + "\"");
    return {StrictFloat(pieces[0]), StrictFloat(pieces[1])};
}

std::optional<std::int64_t> ConvertHelp::ParseInteger(std::string_view text) {
    return ParseWhole<std::int64_t>(text);
}

std::optional<double> ConvertHelp::ParseDouble(std::string_view text) {
    std::string digits;
    digits.reserve(text.size());
    // Commas are dropped wherever they stand, not only between groups of three: "1,234.5" gives
    // 1234.5 and "1,2" gives 12.
    for (char c : Trim(text))
        if (c != ',') digits.push_back(c);
    return ParseWhole<double>(digits);
}

int ConvertHelp::StrToInt(std::string_view text) {
    // A number outside the range of int, such as "3000000000", ends as 0 just like bad text.
    const auto value = ParseWhole<int>(text);
    return value ? *value : 0;
}

std::uint32_t ConvertHelp::StrToUint(std::string_view text) {
    const auto value = ParseWhole<std::uint32_t>(text);
    return value ? *value : 0u;
}

float ConvertHelp::StrToFloat(std::string_view text) {
    const auto value = ParseDouble(text);
    // Tested before the cast, since converting a double beyond the range of float is undefined.
    // "1e39" gives 0.
    if (!value || std::abs(*value) > static_cast<double>(std::numeric_limits<float>::max())) return 0.0f;
    return static_cast<float>(*value);
}

int ConvertHelp::StrToIntNoThousand(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (c != ',') digits.push_back(c);
    // Parsing into 64 bits first tells two failures apart: "3,000,000,000" throws
    // std::out_of_range, "abc" std::invalid_argument.
    const auto value = ParseWhole<std::int64_t>(digits);
    if (!value) throw std::invalid_argument("StrToIntNoThousand: \"" + std::string(text) + "\"");
    if (*value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        throw std::out_of_range("StrToIntNoThousand: \"" + std::string(text) + "\"");
    return static_cast<int>(*value);
}

std::string ConvertHelp::FormatThousands(std::uint64_t value) {
    if (value == 0) return {};
    std::string digits = std::to_string(value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits is left: for 1234567 at i = 1 with 6
        // left and at i = 4 with 3 left.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::vector<glm::vec3> ConvertHelp::ListVec2ToVec3(const std::vector<glm::vec2>& list) {
    std::vector<glm::vec3> out;
    out.reserve(list.size());
    for (const auto& v : list) out.push_back(Vec2ToVec3(v));
    return out;
}

std::optional<std::vector<glm::vec2>> ConvertHelp::ListVec3ToVec2(const std::vector<glm::vec3>* list) {
    // A null list gives none, while an empty one gives an empty list.
    if (!list) return std::nullopt;
    std::vector<glm::vec2> out;
    out.reserve(list->size());
    for (const auto& v : *list) out.push_back(Vec3ToVec2(v));
    return out;
}

glm::vec3 ConvertHelp::PosToInt(const glm::vec3& v) {
    const auto round16 = [](float component) {
        const double rounded =
            std::nearbyint(static_cast<double>(component));  // default mode: halves to even
        // Tested after rounding: 32767.4 passes as 32767, but 32767.5 becomes 32768 and throws.
        // NaN fails the comparisons and throws as well.
        if (!(rounded >= -32768.0 && rounded <= 32767.0))
            throw std::overflow_error("PosToInt: " + std::to_string(component) + " is outside 16 bits");
        return static_cast<float>(rounded);
    };
    return {round16(v.x), round16(v.y), round16(v.z)};
}
