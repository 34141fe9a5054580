/*
 * Checks the JSON type first and assigns only when the value fits, so a failed read leaves the
 * target as it was. The vector overloads read into a local array through ReadFloats and copy it
 * over on success.
 */
#include "engine/template/JsonRead.h"

#include <cstdint>
#include <limits>

namespace engine::json {

namespace {
// Checks all elements before converting the first. Only v.size() floats are written, so the
// caller's preset values remain for missing ones; out needs room for maxCount.
bool ReadFloats(const nlohmann::json& v, float* out, std::size_t minCount, std::size_t maxCount) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return false;
    for (const auto& e : v)
        if (!e.is_number()) return false;
    for (std::size_t i = 0; i < v.size(); ++i) out[i] = v[i].get<float>();
    return true;
}
}  // namespace

bool Read(const nlohmann::json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

bool Read(const nlohmann::json& v, int& out) {
    // Out of int's range is a bad value; converting it would be undefined behaviour for a double.
    if (v.is_number_unsigned()) {
        // Tested before the signed case because is_number_integer is true for unsigned values too,
        // and a huge one would wrap when read as int64.
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
    } else if (v.is_number_integer()) {
        const std::int64_t i = v.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    } else if (v.is_number_float()) {
        const double d = v.get<double>();
        // The negated form also refuses NaN, which fails both comparisons. Fractions are cut
        // toward zero: 2.9 gives 2, -2.9 gives -2.
        if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(d);
        return true;
    } else {
        return false;
    }
    out = v.get<int>();
    return true;
}

bool Read(const nlohmann::json& v, float& out) {
    if (!v.is_number()) return false;
    out = v.get<float>();
    return true;
}

bool Read(const nlohmann::json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

bool Read(const nlohmann::json& v, glm::vec2& out) {
    float f[2];
    if (!ReadFloats(v, f, 2, 2)) return false;
    out = {f[0], f[1]};
    return true;
}

bool Read(const nlohmann::json& v, glm::vec3& out) {
    // With out.z at 7, [5, 6] gives (5, 6, 7).
    float f[3] = {0, 0, out.z};
    if (!ReadFloats(v, f, 2, 3)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

bool Read(const nlohmann::json& v, glm::vec4& out) {
    float f[4] = {0, 0, 0, 1};
    if (!ReadFloats(v, f, 3, 4)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

}  // namespace engine::json
