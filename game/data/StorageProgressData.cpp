/*
 * Counts activity starts, finishes and stages by name and adds up play seconds by day, and turns
 * both maps into JSON and back. The counters call Changed() on each count, while AddSeconds()
 * calls it only when a day's total enters a new minute. Both AddSeconds() and Populate() trim the
 * day map from its front, which relies on date strings that sort in time order.
 */
#include "data/StorageProgressData.h"

#include <cmath>

#include "engine/core/Log.h"

void StorageProgressData::CountStarted(std::string_view activity) {
    // A name not seen before gets a zeroed entry from operator[], so its first count gives 1.
    ++_activities[std::string(activity)].started;
    Changed();
}

void StorageProgressData::CountFinished(std::string_view activity) {
    ++_activities[std::string(activity)].finished;
    Changed();
}

void StorageProgressData::CountStage(std::string_view activity) {
    ++_activities[std::string(activity)].stages;
    Changed();
}

StorageProgressData::Activity StorageProgressData::Of(std::string_view activity) const {
    // Uses find(), so asking about an unknown activity adds no entry to the map or the save.
    auto it = _activities.find(activity);
    return it == _activities.end() ? Activity{} : it->second;
}

// A total of 59.5 plus 1 second goes from minute 0 to minute 1 and raises the save flag; 60.5 plus
// 1 stays in minute 1 and does not.
void StorageProgressData::AddSeconds(const std::string& day, float seconds) {
    // The negated test also turns away NaN, which, like infinity, would spoil the day's total for
    // good.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
    // Creates the day at 0 if it is new, which can push the map over kDaysKept until the loop
    // below trims it.
    const float before = _days[day];
    _days[day] = before + seconds;
    while (_days.size() > kDaysKept) _days.erase(_days.begin());
    // A save every frame (or second) would wear the disk: the play time is saved once a minute.
    if (std::floor(before / 60.0f) != std::floor((before + seconds) / 60.0f)) Changed();
}

float StorageProgressData::SecondsOn(const std::string& day) const {
    auto it = _days.find(day);
    return it == _days.end() ? 0.0f : it->second;
}

nlohmann::ordered_json StorageProgressData::ToJson() const {
    nlohmann::ordered_json activities = nlohmann::ordered_json::object();
    for (const auto& [name, a] : _activities)
        activities[name] = {{"started", a.started}, {"finished", a.finished}, {"stages", a.stages}};
    nlohmann::ordered_json days = nlohmann::ordered_json::object();
    for (const auto& [day, seconds] : _days) days[day] = FloatJson(seconds);
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["_activities"] = std::move(activities);
    json["_days"] = std::move(days);
    return json;
}

void StorageProgressData::Populate(const nlohmann::ordered_json& json) {
    // A missing, non-integer, negative or over 1000000000 count becomes 0; the upper bound fits an
    // int and leaves room to go on counting.
    auto count = [](const nlohmann::ordered_json& entry, const char* key) {
        auto it = entry.find(key);
        return it != entry.end() && it->is_number_integer() && *it >= 0 && *it <= 1000000000 ? it->get<int>() : 0;
    };
    if (auto it = json.find("_activities"); it != json.end() && it->is_object()) {
        // Cleared only once a usable record is found; without one the current counts stay.
        _activities.clear();
        for (const auto& [name, entry] : it->items()) {
            if (!entry.is_object()) {
                engine::Log::Warning("LocalData: ", ClassName, "._activities.", name, " is not an object; skipped");
                continue;
            }
            _activities[name] = {count(entry, "started"), count(entry, "finished"), count(entry, "stages")};
        }
    }
    if (auto it = json.find("_days"); it != json.end() && it->is_object()) {
        _days.clear();
        for (const auto& [day, seconds] : it->items()) {
            // 10 is the length of "YYYY-MM-DD".
            if (!seconds.is_number() || !(seconds.get<double>() >= 0.0) || day.size() != 10) {
                engine::Log::Warning("LocalData: ", ClassName, "._days.", day, " is malformed; skipped");
                continue;
            }
            _days[day] = static_cast<float>(seconds.get<double>());
        }
        while (_days.size() > kDaysKept) _days.erase(_days.begin());
    }
}
