// ConvertHelp: text <-> number and vector conversions shared by the tables and the activities
// (reached as myHelp::StrToInt and so on).
//
//   int id = myHelp::StrToInt(node.attribute("id").value());   // 0 for anything unparsable
//   int coins = myHelp::StrToIntNoThousand("1,234,567");        // throws on bad text
//
// The tolerant parsers (StrToInt, StrToUint, StrToFloat) never throw; the strict ones
// (StrToIntNoThousand, StrToVector2/3, SplitString, PosToInt) throw std::invalid_argument,
// std::out_of_range or std::overflow_error for the caller to handle.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class ConvertHelp {
public:
    // Piece `z` of `x` split at '_'; `y` is not used. Throws std::out_of_range past the pieces.
    static std::string SplitString(std::string_view x, int y, int z);

    static std::string Vector3ToStr(const glm::vec3& v);
    static std::string Vector2ToStr(const glm::vec2& v);
    static glm::vec3 StrToVector3(std::string_view text, char separator);
    static glm::vec2 StrToVector2(std::string_view text);

    static int StrToInt(std::string_view text);
    static int StrToInt(const char* text) { return text ? StrToInt(std::string_view(text)) : 0; }
    static std::uint32_t StrToUint(std::string_view text);
    static std::uint32_t StrToUint(const char* text) { return text ? StrToUint(std::string_view(text)) : 0; }
    static float StrToFloat(std::string_view text);
    static float StrToFloat(const char* text) { return text ? StrToFloat(std::string_view(text)) : 0.0f; }
    static int StrToIntNoThousand(std::string_view text);

    // The number parsers the helpers share: surrounding white space and a leading '+' are
    // accepted, anything else left over fails. ParseDouble also accepts ',' group separators.
    static std::optional<std::int64_t> ParseInteger(std::string_view text);
    static std::optional<double> ParseDouble(std::string_view text);
    // "###,###": digits grouped in threes with ',', and 0 as the empty text.
    static std::string FormatThousands(std::uint64_t value);

    static glm::vec2 Vec3ToVec2(const glm::vec3& v) { return {v.x, v.z}; }
    static glm::vec3 Vec2ToVec3(const glm::vec2& v) { return {v.x, 0.0f, v.y}; }
    static std::vector<glm::vec3> ListVec2ToVec3(const std::vector<glm::vec2>& list);
    static std::optional<std::vector<glm::vec2>> ListVec3ToVec2(const std::vector<glm::vec3>* list);
    // Each component to the nearest 16-bit integer, halves to even; std::overflow_error outside.
    static glm::vec3 PosToInt(const glm::vec3& v);

    template <typename T>
    static std::vector<T> ClearRepetition(const std::vector<T>& list) {
        std::vector<T> out;
        for (const T& item : list)
            if (std::find(out.begin(), out.end(), item) == out.end()) out.push_back(item);
        return out;
    }
};
