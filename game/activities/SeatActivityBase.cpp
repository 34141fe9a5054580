/*
 * Holds the part of a seat activity that does not depend on its row type. InitOver hands the
 * parents of pieces and seats over to have their layouts frozen, and Settled reports when none of
 * those layouts is enabled any more. HintNow waits for that, then pairs a piece with a seat by row
 * ID.
 */
#include "activities/SeatActivityBase.h"

#include "activities/ActivityFinish.h"
#include "activities/ActivityGrid.h"
#include "engine/ui/LayoutGroup.h"
#include "ui/UIManager.h"

void SeatActivityBase::OpenActivity(std::string_view window) {
    UIManager::Instance().OpenWindow(window, UIWindowType::Normal, UIWindowLayer::None);
}

bool SeatActivityBase::Settled() const {
    // Null parents and parents without a LayoutGroup don't hold this up.
    for (const auto* parents : {&_listElementParent, &_listShapParent})
        for (const auto& parent : *parents)
            if (parent)
                if (const auto* layout = parent->GetComponent<engine::LayoutGroup>();
                    layout && layout->enabled())
                    return false;
    return true;
}

std::optional<ActivityCoach::Hint> SeatActivityBase::HintNow() const {
    if (!Settled()) return std::nullopt;
    const std::vector<SeatView> seats = Seats();
    // A piece without a visible seat is passed over: with pieces of rows 4 and 7 and one seat of
    // row 7, the second piece is hinted.
    for (const SeatView& piece : Pieces()) {
        if (!piece.obj || piece.finished || !piece.obj->activeInHierarchy()) continue;
        for (const SeatView& seat : seats)
            if (seat.obj && seat.rowId == piece.rowId && seat.obj->activeInHierarchy())
                return ActivityCoach::Hint{piece.obj, seat.obj};
    }
    return std::nullopt;
}

engine::Routine SeatActivityBase::InitOver() {
    std::vector<engine::Ref<engine::GameObject>> grids = _listElementParent;
    grids.insert(grids.end(), _listShapParent.begin(), _listShapParent.end());
    return ActivityGrid::FreezeNextFrame(std::move(grids));
}

void SeatActivityBase::OnFinish() {
    ActivityFinish::Run(this);
}

void SeatActivityBase::BtnGo_Click(engine::Ref<engine::GameObject>) {
    ActivityFinish::OpenNext();
}
