// JsonRead: typed reads of template property values. Each returns false (and leaves `out`
// alone) when the value has the wrong shape, so ReadProperty can report a bad property.
//
//   if (key == "color") return json::Read(value, color);
#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

namespace engine::json {

bool Read(const nlohmann::json& v, bool& out);
bool Read(const nlohmann::json& v, int& out);
bool Read(const nlohmann::json& v, float& out);
bool Read(const nlohmann::json& v, std::string& out);
bool Read(const nlohmann::json& v, glm::vec2& out);
bool Read(const nlohmann::json& v, glm::vec3& out);  // a 2-element array keeps z
bool Read(const nlohmann::json& v, glm::vec4& out);  // a 3-element colour gets alpha 1

// An enum by its name among `names` (index order), or by its index.
template <typename E, std::size_t N>
bool ReadEnum(const nlohmann::json& v, const char* const (&names)[N], E& out) {
    if (v.is_number_integer()) {
        int i = v.get<int>();
        if (i < 0 || i >= static_cast<int>(N)) return false;
        out = static_cast<E>(i);
        return true;
    }
    if (!v.is_string()) return false;
    const auto& s = v.get_ref<const std::string&>();
    for (std::size_t i = 0; i < N; ++i)
        if (s == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}

}  // namespace engine::json
