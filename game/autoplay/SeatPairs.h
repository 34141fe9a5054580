// SeatPairs: the right move of the activities whose stage is a list of pieces and a list of seats
// holding the same rows (shape fitting, sea shapes, ducks): the first unfinished piece that has a
// seat goes onto it. Nothing is offered until the stage's grids have been laid out and frozen.
//
//   return SeatPairs::Move(*data, kPickRadius, [](const auto& item) { return item.ItemTableDuck->ID; },
//                          {window._GridElement.Get(), window._GridShap.Get()});
#pragma once

#include <initializer_list>
#include <optional>
#include <vector>

#include "autoplay/ActivityStrategy.h"
#include "autoplay/PressPoint.h"
#include "engine/core/GameObject.h"

class SeatPairs {
public:
    SeatPairs() = delete;

    // True when no layout group on the grid still places its children (the stage is settled).
    static bool Settled(const engine::GameObject* grid);

    template <typename Data, typename RowId>
    static std::optional<AutoMove> Move(const Data& data, float pickRadius, RowId rowId,
                                        std::initializer_list<const engine::GameObject*> grids) {
        for (const engine::GameObject* grid : grids)
            if (!grid || !Settled(grid)) return std::nullopt;
        std::vector<PressPoint::Candidate> pieces;
        for (const auto& piece : data.ListElement)
            pieces.push_back({piece ? piece->ItemObj.Get() : nullptr, piece && data.IsFinished(*piece)});
        for (std::size_t i = 0; i < data.ListElement.size(); ++i) {
            const auto& piece = data.ListElement[i];
            if (!pieces[i].obj || pieces[i].finished) continue;
            for (const auto& seat : data.ListShap) {
                if (!seat || !seat->ItemObj || rowId(*seat) != rowId(*piece)) continue;
                const std::optional<glm::vec2> press = PressPoint::For(pieces, i, pickRadius);
                if (!press) break;
                AutoMove move;
                move.kind = AutoMove::Kind::Drag;
                move.subject = piece->ItemObj;
                move.press = *press;
                move.dropOn = seat->ItemObj;
                return move;
            }
        }
        return std::nullopt;
    }
};
