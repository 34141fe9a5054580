/*
 * Finds the first unfinished piece that has a silhouette with the same table ID and a point where
 * it can be pressed, and offers it as a drag. It keeps no state of its own: each call reads the
 * activity's lists afresh.
 */
#include "autoplay/AnimalShapStrategy.h"

#include "activities/UIAnimalShapController.h"
#include "autoplay/PressPoint.h"

std::optional<AutoMove> AnimalShapStrategy::NextMove(UIWindow& window) {
    auto* game = dynamic_cast<UIAnimalShapController*>(&window);
    if (!game || !game->_uIAnimalShapData) return std::nullopt;
    const UIAnimalShapData& data = *game->_uIAnimalShapData;
    // Runs parallel to ListElement, null pieces included, so index i means the same piece in both.
    // Null pieces are skipped below before they are dereferenced.
    std::vector<PressPoint::Candidate> pieces;
    for (const auto& piece : data.ListElement)
        pieces.push_back({piece ? piece->ItemObj.Get() : nullptr, piece && data.IsFinished(*piece)});
    for (std::size_t i = 0; i < data.ListElement.size(); ++i) {
        if (!pieces[i].obj || pieces[i].finished) continue;
        const int id = data.ListElement[i]->ItemTableAnimalShap->ID;
        for (const auto& shap : game->_listShap) {
            if (!shap || !shap->ItemObj || shap->ItemTableAnimalShap->ID != id) continue;
            const std::optional<glm::vec2> press =
                PressPoint::For(pieces, i, UIAnimalShapController::kPickRadius);
            // Leaves only the silhouette loop: another silhouette wouldn't change where this piece
            // can be pressed, so the next piece gets its turn.
            if (!press) break;
            AutoMove move;
            move.kind = AutoMove::Kind::Drag;
            move.subject = data.ListElement[i]->ItemObj;
            move.press = *press;
            move.dropOn = shap->ItemObj;
            return move;
        }
    }
    return std::nullopt;
}
