/*
 * Gives the records their common reading, number formatting and change signal. Each ReadMember
 * looks its value up through Member, returns quietly when it is absent or null, and assigns the
 * field only once the value has passed its checks, so one bad member does not stop the others from
 * loading. Changed writes nothing itself; it leaves a flag for StorageManager's next Update.
 */
#include "data/StorageBase.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "data/StorageManager.h"
#include "engine/core/Log.h"

void StorageBase::Changed() {
    // With no manager yet, the setter's new value still holds in memory, but no save is requested.
    if (StorageManager* manager = StorageManager::Instance()) manager->SyncForce = true;
}

nlohmann::ordered_json StorageBase::FloatJson(float value) {
    // Widening 0.3f gives 0.30000001192092896; going through the float's shortest text keeps 0.3.
    char text[32];
    // One byte is held back because to_chars writes no terminator and strtod needs one.
    const auto [end, error] = std::to_chars(text, text + sizeof text - 1, value);
    if (error != std::errc{}) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(text, nullptr);
}

float StorageBase::Volume(float value) {
    // NaN is tested first because clamp compares, and every comparison with NaN is false, so it
    // would pass through. 1.7 becomes 1 and -0.2 becomes 0.
    return std::isnan(value) ? 1.0f : std::clamp(value, 0.0f, 1.0f);
}

const nlohmann::ordered_json* StorageBase::Member(const nlohmann::ordered_json& json,
                                                  const char* member) const {
    auto it = json.find(member);
    // The pointer leads into the caller's json and is good only while that lives unchanged.
    return it == json.end() || it->is_null() ? nullptr : &*it;
}

void StorageBase::WrongType(const char* member) const {
    engine::Log::Warning("LocalData: ", GetClassName(), ".", member,
                         " has the wrong type; it keeps its value");
}

void StorageBase::ReadMember(const nlohmann::ordered_json& json, const char* member, int& field) const {
    const auto* value = Member(json, member);
    if (!value) return;
    // The range is compared before get<int> narrows the number, so 3000000000 is refused rather
    // than wrapped. A value written as 2.0 is not an integer here and is refused too.
    if (value->is_number_integer() && *value >= std::numeric_limits<int>::min() &&
        *value <= std::numeric_limits<int>::max())
        field = value->get<int>();
    else
        WrongType(member);
}

void StorageBase::ReadMember(const nlohmann::ordered_json& json, const char* member, bool& field) const {
    const auto* value = Member(json, member);
    if (!value) return;
    if (value->is_boolean())
        field = value->get<bool>();
    else
        WrongType(member);
}

void StorageBase::ReadMember(const nlohmann::ordered_json& json, const char* member, float& field) const {
    const auto* value = Member(json, member);
    if (!value) return;
    if (value->is_number() && std::isfinite(value->get<double>()))
        field = value->get<float>();
    else
        WrongType(member);
}

void StorageBase::ReadMember(const nlohmann::ordered_json& json, const char* member,
                             std::vector<int>& field) const {
    const auto* value = Member(json, member);
    if (!value) return;
    // Collected aside so that [1, 2, "x"] leaves the field untouched; an empty array is valid and
    // empties it.
    std::vector<int> read;
    bool ok = value->is_array();
    if (ok)
        for (const auto& item : *value) {
            ok = item.is_number_integer() && item >= std::numeric_limits<int>::min() &&
                 item <= std::numeric_limits<int>::max();
            if (!ok) break;
            read.push_back(item.get<int>());
        }
    if (ok)
        field = std::move(read);
    else
        WrongType(member);
}
