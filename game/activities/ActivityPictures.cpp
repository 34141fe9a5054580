/*
 * Collects the picture paths of one window by comparing its name with those of the activities,
 * then sorts them and drops repeats. The seat activities share one helper that builds paths the
 * way SeatActivity::MakeClones does; the two must stay in step, or the paths listed here would not
 * be the ones shown. A name that matches nothing yields an empty result.
 */
#include "activities/ActivityPictures.h"

#include <algorithm>

#include "activities/SeatActivityTable.h"
#include "activities/SeatStage.h"
#include "activities/UIAnimalShapController.h"
#include "activities/UIDuckController.h"
#include "activities/UIFarmOrWildController.h"
#include "activities/UIListenAndLookforController.h"
#include "activities/UIMatchColorController.h"
#include "activities/UISelectShapController.h"
#include "activities/UISelectShapSeaController.h"
#include "data/TableFarmOrWild.h"
#include "data/TableManager.h"

namespace {

// What SeatActivity::MakeClones shows for each row, for the pieces and the seats.
template <typename Row>
void SeatPictures(const SeatActivityTable<Row>& table, std::vector<std::string>& out) {
    for (const auto& row : SeatStage<Row>::GetTableList())
        for (const SeatPlace<Row>* place : {&table.elements, &table.seats}) {
            // For a place found by name, the picture column holds the name of an object in the
            // template, not a picture, so it gives no path.
            if (!place->picture || place->byName) continue;
            const std::string picture = std::string(table.picFolder) + (*row).*(place->picture);
            out.push_back(picture + std::string(place->suffix));
            // The second image shows the picture without the suffix, which is a path of its own.
            if (!place->alsoOn.empty()) out.push_back(picture);
        }
}

}  // namespace

ActivityPictures::Ahead ActivityPictures::Of(std::string_view window) {
    Ahead ahead;
    std::vector<std::string>& out = ahead.paths;
    if (window == UISelectShapController::kTable.window) SeatPictures(UISelectShapController::kTable, out);
    if (window == UISelectShapSeaController::kTable.window) SeatPictures(UISelectShapSeaController::kTable, out);
    if (window == UIAnimalShapController::kTable.window) SeatPictures(UIAnimalShapController::kTable, out);
    if (window == UIDuckController::kTable.window) SeatPictures(UIDuckController::kTable, out);
    if (window == UIMatchColorController::kTable.window) SeatPictures(UIMatchColorController::kTable, out);
    if (window == "UIFarmOrWild")
        if (auto table = TableManager::Instance().GetTable<TableFarmOrWild>())
            for (const auto& row : *table) out.push_back(std::string(UIFarmOrWildController::kPicFolder) + row->Res2D);
    // One call does both jobs: it adds the round's paths to `out` and returns the draw the window
    // will open with.
    if (window == "UIListenAndLookfor") ahead.draw = UIListenAndLookforController::DrawRoundAhead(out);
    // Sorted first because std::unique only removes neighbours that are equal; rows may share a
    // picture, and pieces may share one with seats.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return ahead;
}
