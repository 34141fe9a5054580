// UIAnimalShapData: the animal pictures of the animal-shape activity, for the whole window. Each
// SetData draws the next three rows from a pool that never gives a row twice in one window.
//
//   auto data = std::make_unique<UIAnimalShapData>();   // the pool: every row of "TableAnimalShap"
//   data->SetData();                                     // ListElement: the three pictures of a stage
//   if (!data->IsFinished(*data->ListElement[0])) ...
//
// Entries are shared so that a picture still held by the pointer outlives its stage.
#pragma once

#include <memory>
#include <vector>

#include "data/TableAnimalShap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class UIAnimalShapData {
public:
    static constexpr int kPicturesPerStage = 3;

    class ItemData {
    public:
        explicit ItemData(std::shared_ptr<const TableAnimalShap> row) : ItemTableAnimalShap(std::move(row)) {}
        std::shared_ptr<const TableAnimalShap> ItemTableAnimalShap;
        engine::Ref<engine::GameObject> ItemObj;
    };
    using Item = std::shared_ptr<ItemData>;
    using Row = std::shared_ptr<const TableAnimalShap>;

    UIAnimalShapData();

    // An exhausted pool gives a shorter stage (and an error log).
    void SetData();
    static std::vector<Row> GetTableList();
    bool IsFinished(const ItemData& item) const;
    // Rows not offered yet in this window.
    const std::vector<Row>& Pool() const { return _listTableAnimalShap; }

    std::vector<Item> ListElement;
    std::vector<Item> ListFinished;

private:
    std::vector<Row> _listTableAnimalShap;
};
