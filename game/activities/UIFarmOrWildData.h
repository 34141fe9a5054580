// UIFarmOrWildData: the types of the farm-or-wild activity: the two kinds of area and one offered
// animal (its table row and the image of its clone).
//
//   if (row->Kind == UIFarmOrWildData::KindName(UIFarmOrWildData::EKind::Farm)) ...
//   auto item = std::make_shared<UIFarmOrWildData::ItemData>(row, clone->GetComponent<engine::Image>());
#pragma once

#include <memory>
#include <string_view>

#include "data/TableFarmOrWild.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

class UIFarmOrWildData {
public:
    UIFarmOrWildData() = delete;

    enum class EKind { Farm = 0, Wild = 1 };

    // The name a row's `Kind` is compared with, letter case included.
    static constexpr std::string_view KindName(EKind kind) { return kind == EKind::Farm ? "Farm" : "Wild"; }

    class ItemData {
    public:
        ItemData(std::shared_ptr<const TableFarmOrWild> row, engine::Image* image)
            : ItemTableFarmOrWild(std::move(row)), ItemIamge(image) {}
        std::shared_ptr<const TableFarmOrWild> ItemTableFarmOrWild;
        engine::Ref<engine::Image> ItemIamge;
    };
};
