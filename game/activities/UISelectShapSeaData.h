// UISelectShapSeaData: one stage of the sea-shape activity: five sea creatures in draw order and
// their five outlines in ID order; every creature has its outline.
//
//   auto stage = std::make_unique<UISelectShapSeaData>();   // draws from the table "TableShapSea"
//
// Entries are shared so that a creature still held by the pointer outlives its stage.
#pragma once

#include <memory>
#include <vector>

#include "data/TableShapSea.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class UISelectShapSeaData {
public:
    static constexpr int kElementCount = 5;

    class ItemData {
    public:
        explicit ItemData(std::shared_ptr<const TableShapSea> row) : ItemTableShap(std::move(row)) {}
        std::shared_ptr<const TableShapSea> ItemTableShap;
        engine::Ref<engine::GameObject> ItemObj;
    };
    using Item = std::shared_ptr<ItemData>;

    // Fewer rows than five gives a smaller stage (and an error log).
    UISelectShapSeaData();

    std::vector<Item> ListElement;
    std::vector<Item> ListShap;
    std::vector<Item> ListFinished;

    static std::vector<std::shared_ptr<const TableShapSea>> GetTableList();
    bool IsFinished(const ItemData& item) const;
};
