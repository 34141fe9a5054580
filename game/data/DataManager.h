// DataManager: random animals from the animal table for the listen-and-look-for activity, and the
// display name of each animal kind. It keeps no state; the table must be loaded first.
//
//   std::shared_ptr<const TableAnimal> key;
//   auto six = DataManager::Instance().GetSixAnimalRandom(key);   // six kinds, key among them
//   title->text = DataManager::Instance().GetAnimalNameByType(key->AnimalType);
//
// Draws go through engine::Random, so a seeded run repeats them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/TableAnimal.h"

namespace engine {
class Services;
}

class DataManager {
    friend class engine::Services;  // made once per runtime

public:
    static DataManager& Instance();

    // One row of each of six different kinds, in draw order; `keyTable` is one of them, and when
    // it is the bird or the duck the other of the two is not among the six. A kind
    // without rows is left out (with an error), so fewer may come back from a broken table.
    std::vector<std::shared_ptr<const TableAnimal>> GetSixAnimalRandom(
        std::shared_ptr<const TableAnimal>& keyTable) const;
    // A uniformly drawn row of that kind; null, with an error log, when the kind has none.
    std::shared_ptr<const TableAnimal> GetRandomAniamlByType(int eAnimal) const;
    // Every row of that kind, in table order.
    std::vector<std::shared_ptr<const TableAnimal>> GetListAnimalByType(int eAnimal) const;
    // "狗", "猫" ... for the twelve kinds; "未知" for any other value.
    std::string GetAnimalNameByType(int eAnimal) const;

private:
    DataManager() = default;
};
