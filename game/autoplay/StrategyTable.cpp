#include "autoplay/StrategyTable.h"

#include <functional>

#include "autoplay/AnimalShapStrategy.h"
#include "autoplay/DuckStrategy.h"
#include "autoplay/FarmOrWildStrategy.h"
#include "autoplay/ListenAndLookforStrategy.h"
#include "autoplay/MatchColorStrategy.h"
#include "autoplay/SelectShapSeaStrategy.h"
#include "autoplay/SelectShapStrategy.h"

namespace {

struct Entry {
    std::string_view window;
    std::function<std::unique_ptr<ActivityStrategy>()> make;
};

template <typename T>
std::unique_ptr<ActivityStrategy> MakeOne() {
    return std::make_unique<T>();
}

const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        {"UIListenAndLookfor", MakeOne<ListenAndLookforStrategy>},
        {"UISelectShap", MakeOne<SelectShapStrategy>},
        {"UIFarmOrWild", MakeOne<FarmOrWildStrategy>},
        {"UIAnimalShap", MakeOne<AnimalShapStrategy>},
        {"UIMatchColor", MakeOne<MatchColorStrategy>},
        {"UISelectShapSea", MakeOne<SelectShapSeaStrategy>},
        {"UIDuck", MakeOne<DuckStrategy>},
    };
    return entries;
}

}  // namespace

std::unique_ptr<ActivityStrategy> StrategyTable::Make(std::string_view windowName) {
    for (const Entry& entry : Entries())
        if (entry.window == windowName) return entry.make();
    return nullptr;
}

const std::vector<std::string_view>& StrategyTable::ActivityNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const Entry& entry : Entries()) out.push_back(entry.window);
        return out;
    }();
    return names;
}
