/*
 * Opens one activity window on the test host and reduces its state to a piece, its matching seat
 * and the rest. The constructor loads the tables, registers the game manager and fixes the random
 * seed before a window is opened. Open stores the window name that the other methods look up, so
 * it has to come first. FindPair and Counted branch on the controller's type: activities with
 * seats share one view of pieces and seats, while the farm-or-wild one is read through its current
 * drag item.
 */
#include "DragFixture.h"

#include <memory>

#include "activities/SeatActivityBase.h"
#include "activities/UIFarmOrWildController.h"
#include "core/GameManager.h"
#include "data/GameTables.h"
#include "engine/core/Random.h"
#include "ui/UIManager.h"
#include "host/GameHost.h"

DragFixture::DragFixture() {
    GameTables::LoadAll();
    GameHost::Instance().AddModule(std::make_shared<GameManager>());
    engine::Random::Seed(4242);
}

void DragFixture::Open(std::string_view window) {
    window_ = std::string(window);
    UIManager::Instance().OpenWindow(window, UIWindowType::Normal, UIWindowLayer::None);
    host_.StepSeconds(1.2f);
    ASSERT_NE(Activity(), nullptr) << window;
}

void DragFixture::Close() {
    UIManager::Instance().CloseWindow(window_, true);
    host_.Step();
}

UIWindow* DragFixture::Activity() const {
    return UIManager::Instance().GetUIWindow<UIWindow>(window_);
}

DragFixture::Pair DragFixture::FindPair() const {
    Pair pair;
    if (auto* seats = dynamic_cast<SeatActivityBase*>(Activity())) {
        for (const auto& piece : seats->Pieces()) {
            if (!piece.obj || piece.finished) continue;
            for (const auto& seat : seats->Seats())
                if (!pair.piece && seat.obj && seat.rowId == piece.rowId) {
                    pair.piece = piece.obj;
                    pair.seat = seat.obj;
                }
            // A piece passed over because no seat carries its row lands here too, so an entry need
            // not have a seat.
            if (pair.piece != piece.obj) pair.otherPieces.push_back(piece.obj);
        }
        for (const auto& seat : seats->Seats())
            if (seat.obj && seat.obj != pair.seat) pair.otherSeats.push_back(seat.obj);
    } else if (auto* farm = dynamic_cast<UIFarmOrWildController*>(Activity())) {
        if (!farm->_dragItem || !farm->_dragItem->ItemIamge) return pair;
        const bool isFarm = farm->_dragItem->ItemTableFarmOrWild->Kind == "Farm";
        pair.piece = farm->_dragItem->ItemIamge->gameObject();
        pair.seat = isFarm ? farm->_Farm : farm->_Wild;
        pair.otherSeats.push_back(isFarm ? farm->_Wild : farm->_Farm);
    }
    return pair;
}

bool DragFixture::Counted(const engine::Ref<engine::GameObject>& piece) const {
    if (auto* seats = dynamic_cast<SeatActivityBase*>(Activity())) {
        for (const auto& view : seats->Pieces())
            if (view.obj == piece) return view.finished;
        return false;
    }
    // This controller is asked only for its running count, so the piece is ignored: after one
    // success the answer is true for whatever is passed.
    if (auto* farm = dynamic_cast<UIFarmOrWildController*>(Activity())) return farm->_successCount > 0;
    return false;
}
