// HorizontalLayoutGroup / VerticalLayoutGroup: children in a row or a column, `spacing` apart,
// the block placed inside the padding by childAlignment. childForceExpand spreads the spare
// room over the children's slots; with childControl the children take their slot's size.
//
//   auto* col = list->AddComponent<engine::VerticalLayoutGroup>();
//   col->spacing = 10; col->padding.top = 20;
#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool childControlWidth = false;
    bool childControlHeight = false;

    void SetLayout() override;
    bool ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) override;

protected:
    virtual bool vertical() const = 0;
};

class HorizontalLayoutGroup
    : public ClonableComponent<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
protected:
    bool vertical() const override { return false; }
};

class VerticalLayoutGroup : public ClonableComponent<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
protected:
    bool vertical() const override { return true; }
};

}  // namespace engine
