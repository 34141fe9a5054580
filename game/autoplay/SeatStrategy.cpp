/*
 * Reads pieces and seats through SeatActivityBase, so it works for any window derived from it.
 * NextMove pairs them by rowId and asks PressPoint for a spot that picks the chosen piece.
 */
#include "autoplay/SeatStrategy.h"

#include <vector>

#include "activities/ActivityDrag.h"
#include "activities/SeatActivityBase.h"
#include "autoplay/PressPoint.h"

std::optional<AutoMove> SeatStrategy::NextMove(UIWindow& window) {
    auto* game = dynamic_cast<SeatActivityBase*>(&window);
    if (!game || !game->Settled()) return std::nullopt;
    const std::vector<SeatActivityBase::SeatView> pieces = game->Pieces();
    const std::vector<SeatActivityBase::SeatView> seats = game->Seats();
    std::vector<PressPoint::Candidate> candidates;
    // Missing and finished pieces stay in the list, so index i means the same piece in candidates
    // and in pieces.
    for (const auto& piece : pieces) candidates.push_back({piece.obj.Get(), piece.finished});
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!candidates[i].obj || candidates[i].finished) continue;
        for (const auto& seat : seats) {
            if (!seat.obj || seat.rowId != pieces[i].rowId) continue;
            const std::optional<glm::vec2> press =
                PressPoint::For(candidates, i, ActivityDrag::ScreenPixels(game->PickRadius()));
            // The press point depends on the piece alone, so another seat would not help; the
            // search goes on to the next piece.
            if (!press) break;
            AutoMove move;
            move.kind = AutoMove::Kind::Drag;
            move.subject = pieces[i].obj;
            move.press = *press;
            move.dropOn = seat.obj;
            return move;
        }
    }
    return std::nullopt;
}
