/*
 * Changes, saves and loads the play settings. Each setter stores its value and then calls
 * Changed(), while Populate() fills the fields directly and makes no such call itself. ToJson()
 * and Populate() use the same key strings, which must stay equal for a saved value to be read
 * back.
 */
#include "data/StoragePlayData.h"

void StoragePlayData::SetGameStep(int value) {
    _gameStep = value;
    Changed();
}

void StoragePlayData::SetMusicState(bool value) {
    _musicState = value;
    Changed();
}

void StoragePlayData::SetSoundState(bool value) {
    _soundState = value;
    Changed();
}

void StoragePlayData::SetMusicVolume(float value) {
    _musicVolume = Volume(value);
    Changed();
}

void StoragePlayData::SetSoundVolume(float value) {
    _soundVolume = Volume(value);
    Changed();
}

nlohmann::ordered_json StoragePlayData::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["_gameStep"] = _gameStep;
    json["_musicState"] = _musicState;
    json["_soundState"] = _soundState;
    json["_musicVolume"] = FloatJson(_musicVolume);
    json["_soundVolume"] = FloatJson(_soundVolume);
    return json;
}

void StoragePlayData::Populate(const nlohmann::ordered_json& json) {
    ReadMember(json, "_gameStep", _gameStep);
    ReadMember(json, "_musicState", _musicState);
    ReadMember(json, "_soundState", _soundState);
    ReadMember(json, "_musicVolume", _musicVolume);
    ReadMember(json, "_soundVolume", _soundVolume);
    // The stored volumes went into the fields without passing the setters, so they get the same
    // Volume() treatment here.
    _musicVolume = Volume(_musicVolume);
    _soundVolume = Volume(_soundVolume);
}
