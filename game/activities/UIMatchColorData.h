// UIMatchColorData: one stage of the colour-matching activity: three distinct rows of
// "TableMathColor", each with a picture (offered one at a time, in random order) and a basket
// (the baskets in ID order, one per holder of the wheel).
//
//   auto stage = std::make_unique<UIMatchColorData>();
//   auto boy = stage->GetBoy();              // null once the stage's three pictures were offered
//   if (!stage->IsFinished(*boy)) ...
//
// A basket and its picture are two ItemData holding the same row. Entries are shared so that a
// picture still held by the pointer outlives its stage.
#pragma once

#include <memory>
#include <vector>

#include "data/TableMathColor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class UIMatchColorData {
public:
    static constexpr int kBasketCount = 3;

    class ItemData {
    public:
        explicit ItemData(std::shared_ptr<const TableMathColor> row) : ItemTableMathColor(std::move(row)) {}
        std::shared_ptr<const TableMathColor> ItemTableMathColor;
        engine::Ref<engine::GameObject> ItemObj;
    };
    using Item = std::shared_ptr<ItemData>;

    // Fewer rows than baskets gives a stage of as many as there are (and an error log).
    UIMatchColorData();

    Item GetBoy();
    static std::vector<std::shared_ptr<const TableMathColor>> GetTableList();
    bool IsFinished(const ItemData& item) const;
    // The pictures of the stage not offered yet.
    const std::vector<Item>& ListBoy() const { return _listBoy; }

    std::vector<Item> ListBasket;
    std::vector<Item> ListFinished;

private:
    std::vector<Item> _listBoy;
};
