/*
 * Holds the music, sound and voice switches, the voice volume and the daily minutes. Setters and
 * Populate share the same filters, Volume and DailyChoice, so both ways in keep the same limits.
 * Populate assigns the fields directly, so loading does not request a save as the setters do.
 */
#include "data/StorageParentData.h"

#include <algorithm>

namespace {

// A value outside kDailyChoices becomes 0, not the nearest choice.
int DailyChoice(int value) {
    const auto& choices = StorageParentData::kDailyChoices;
    return std::find(choices.begin(), choices.end(), value) != choices.end() ? value : 0;
}

}  // namespace

void StorageParentData::SetMusicOn(bool value) {
    _musicOn = value;
    Changed();
}

void StorageParentData::SetSoundOn(bool value) {
    _soundOn = value;
    Changed();
}

void StorageParentData::SetVoiceOn(bool value) {
    _voiceOn = value;
    Changed();
}

void StorageParentData::SetVoiceVolume(float value) {
    _voiceVolume = Volume(value);
    Changed();
}

void StorageParentData::SetDailyMinutes(int value) {
    _dailyMinutes = DailyChoice(value);
    Changed();
}

nlohmann::ordered_json StorageParentData::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["_musicOn"] = _musicOn;
    json["_soundOn"] = _soundOn;
    json["_voiceOn"] = _voiceOn;
    json["_voiceVolume"] = FloatJson(_voiceVolume);
    json["_dailyMinutes"] = _dailyMinutes;
    return json;
}

void StorageParentData::Populate(const nlohmann::ordered_json& json) {
    ReadMember(json, "_musicOn", _musicOn);
    ReadMember(json, "_soundOn", _soundOn);
    ReadMember(json, "_voiceOn", _voiceOn);
    ReadMember(json, "_voiceVolume", _voiceVolume);
    ReadMember(json, "_dailyMinutes", _dailyMinutes);
    // ReadMember checks type, not meaning: a stored volume of 3.5 reaches the field and is brought
    // down to 1 here.
    _voiceVolume = Volume(_voiceVolume);
    _dailyMinutes = DailyChoice(_dailyMinutes);
}
