// CustomLayoutHorizontal: the recycling list that lines its entries up to the right from the left
// edge of its content object (pivot on the left edge); scrolling right moves the content's local
// x below 0.
//
//   template: {"type": "CustomLayoutHorizontal", "ItemWidth": 200, "ItemSpace": 20, "LeftSpace": 10,
//              "RightSpace": 10, "ItemObj": "../Card"}
//
// Items keep their template's name. SetShowPlace takes an entry id (GetIndexById finds it).
#pragma once

#include "ui/CustomLayout.h"

class CustomLayoutHorizontal : public engine::ClonableComponent<CustomLayoutHorizontal, CustomLayout> {
public:
    float ItemSpace = 0.0f;
    float LeftSpace = 0.0f;
    float RightSpace = 0.0f;
    float ItemWidth = 100.0f;

    void Awake() override;
    void SetShowPlace(int id) override;
    // The index of the first entry with that id, or -1.
    int GetIndexById(int id) const;

protected:
    glm::vec3 EntryPosition(int index) const override;
    int CountFor(float viewportExtent) const override;
    float ViewportExtent() const override;
    int FirstInView() const override;
    void ResizeContainer() override;
    bool NameItemsById() const override { return false; }
    bool ReadSetting(std::string_view key, const nlohmann::json& value) override;

private:
    float _rowWidth = 0.0f;
    float _columnW = 0.0f;
};
