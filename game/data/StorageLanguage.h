// StorageLanguage: the language the parents chose for the game's texts and voices ("zh", "en").
// A file without this record, or with a language the game does not offer, keeps the default.
//
//   StorageManager::Instance()->GetStorage<StorageLanguage>()->SetLanguage("en");
#pragma once

#include <string>

#include "data/StorageBase.h"

class StorageLanguage : public StorageBase {
public:
    static constexpr const char* ClassName = "StorageLanguage";

    const std::string& Language() const { return _language; }
    void SetLanguage(const std::string& language);

    std::string GetClassName() const override { return ClassName; }
    nlohmann::ordered_json ToJson() const override;
    void Populate(const nlohmann::ordered_json& json) override;

private:
    std::string _language = "zh";
};
