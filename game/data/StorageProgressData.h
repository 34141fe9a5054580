// StorageProgressData: what the child played, kept on the device only: for each activity (by its
// window name) the times started and finished and the stages done, and the seconds played on each
// of the last 30 days (by local date, "YYYY-MM-DD").
//
//   auto progress = StorageManager::Instance()->GetStorage<StorageProgressData>();
//   progress->CountStarted("UIDuck");
//   progress->AddSeconds("2027-01-03", 1.0f / 60);   // days older than 30 are dropped
//
// An old file without the record loads with nothing counted; a malformed entry is skipped. The play
// time raises the save flag once a minute, so a killed game loses at most that minute.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "data/StorageBase.h"

class StorageProgressData : public StorageBase {
public:
    static constexpr const char* ClassName = "StorageProgressData";
    static constexpr std::size_t kDaysKept = 30;

    struct Activity {
        int started = 0;
        int finished = 0;
        int stages = 0;
    };

    void CountStarted(std::string_view activity);
    void CountFinished(std::string_view activity);
    void CountStage(std::string_view activity);
    // Nothing counted yet gives zeros.
    Activity Of(std::string_view activity) const;

    void AddSeconds(const std::string& day, float seconds);
    float SecondsOn(const std::string& day) const;
    const std::map<std::string, float>& Days() const { return _days; }

    std::string GetClassName() const override { return ClassName; }
    nlohmann::ordered_json ToJson() const override;
    void Populate(const nlohmann::ordered_json& json) override;

private:
    std::map<std::string, Activity, std::less<>> _activities;
    // Ordered by date, so the oldest is first.
    std::map<std::string, float> _days;
};
