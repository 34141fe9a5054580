// StorageBase: the base of every record of player data that StorageManager keeps in the stored
// preference "LocalData". A record writes its persisted fields as one JSON object, in declaration
// order under their own names, and fills them back from such an object.
//
//   class StorageCommonData : public StorageBase { ... bool _isRateUs = false; };
//   record->Populate(json["StorageCommonData"]);
//
// Populate ignores nulls and unknown members; a member of the wrong type keeps the field's value
// and logs a warning. Setters of the derived records call Changed(), which raises the storage
// manager's save flag.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class StorageBase {
public:
    virtual ~StorageBase() = default;

    // The short class name, the record's key in "LocalData".
    virtual std::string GetClassName() const = 0;
    virtual nlohmann::ordered_json ToJson() const = 0;
    virtual void Populate(const nlohmann::ordered_json& json) = 0;

protected:
    static void Changed();
    // The float as a JSON number that prints its shortest decimal form (0.3f as 0.3, 1 as 1.0).
    static nlohmann::ordered_json FloatJson(float value);
    // A volume within 0 to 1 (1 for NaN).
    static float Volume(float value);

    void ReadMember(const nlohmann::ordered_json& json, const char* member, int& field) const;
    void ReadMember(const nlohmann::ordered_json& json, const char* member, bool& field) const;
    void ReadMember(const nlohmann::ordered_json& json, const char* member, float& field) const;
    // A list of 32-bit integers; any other element keeps the whole list as it was.
    void ReadMember(const nlohmann::ordered_json& json, const char* member, std::vector<int>& field) const;

private:
    const nlohmann::ordered_json* Member(const nlohmann::ordered_json& json, const char* member) const;
    void WrongType(const char* member) const;
};
