// CustomLayoutVertical: the recycling list that stacks its entries downwards from the top of its
// content object (the log of the debug console). The content is stretched over its viewport with
// its pivot on the top edge; scrolling down raises its top offset.
//
//   template: {"type": "CustomLayoutVertical", "ItemHeight": 50, "ItemSpace": 10, "TopSpace": 5,
//              "BottomSpace": 5, "ItemObj": "/ConsolePage/LogItem"}
//
// Items are named after their entry id. SetShowPlace takes an entry index.
#pragma once

#include "ui/CustomLayout.h"

class CustomLayoutVertical : public engine::ClonableComponent<CustomLayoutVertical, CustomLayout> {
public:
    float ItemSpace = 0.0f;
    float TopSpace = 0.0f;
    float BottomSpace = 0.0f;
    float ItemHeight = 100.0f;

    void Awake() override;
    void SetShowPlace(int id) override;

protected:
    glm::vec3 EntryPosition(int index) const override;
    int CountFor(float viewportExtent) const override;
    float ViewportExtent() const override;
    int FirstInView() const override;
    void ResizeContainer() override;
    bool NameItemsById() const override { return true; }
    bool ReadSetting(std::string_view key, const nlohmann::json& value) override;

private:
    float _rowHeight = 0.0f;
    float _rowH = 0.0f;
};
