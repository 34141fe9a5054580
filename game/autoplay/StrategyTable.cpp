/*
 * Maps window names to strategy factories through one table built on first use, which feeds both
 * the lookup and the list of names, so a new row reaches both.
 */
#include "autoplay/StrategyTable.h"

#include <functional>

#include "autoplay/FarmOrWildStrategy.h"
#include "autoplay/ListenAndLookforStrategy.h"
#include "autoplay/SeatStrategy.h"

namespace {

struct Entry {
    // A view, not a copy: it needs text that outlives the table, as the string literals in the
    // rows do.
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
        {"UISelectShap", MakeOne<SeatStrategy>},
        {"UIFarmOrWild", MakeOne<FarmOrWildStrategy>},
        {"UIAnimalShap", MakeOne<SeatStrategy>},
        {"UIMatchColor", MakeOne<SeatStrategy>},
        {"UISelectShapSea", MakeOne<SeatStrategy>},
        {"UIDuck", MakeOne<SeatStrategy>},
    };
    return entries;
}

}  // namespace

std::unique_ptr<ActivityStrategy> StrategyTable::Make(std::string_view windowName) {
    // The whole name must match, so "UISelectShapSea" passes over the "UISelectShap" row that
    // comes before it.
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
