// SeatActivityTable: everything in which one seat activity differs from another but its right
// drop: the window, the radii, the stages, where its pieces and seats are made and what they show.
// Each activity writes its table once, as a constant of its controller:
//
//   static constexpr SeatActivityTable<TableDuck> kTable = {
//       .window = "UIDuck", .pickRadius = 95.0f, .dropRadius = 150.0f, .stages = 3, .pieces = 3,
//       .placements = 3, .nextStageDelay = 1.5f, .seatShowInterval = 0.2f, .landOn = "ShapSprite/Seat",
//       .picFolder = "UI/Pic/UIDuck/",
//       .elements = {.under = "BgDown/GridElement", .prefab = "Prefabs/Element",
//                    .picture = &TableDuck::Element, .sprite = "ElementSprite"},
//       .seats = {...}};
//
// Radii are pixels of the 1080-high reference screen, scaled with the canvas, and inclusive. A wrong drop
// always sends the piece straight back to where it was picked.
#pragma once

#include <string>
#include <string_view>

// Where the pieces (or the seats) of a stage are made and what each one shows.
template <typename Row>
struct SeatPlace {
    // The parent of the clones: a grid that lays them out or one seat ("BoySeat"). With
    // `numbered`, the holders "<under>_0", "<under>_1"... take one clone each.
    std::string_view under = {};
    bool numbered = false;
    // Seats not made but found: "<under>/" + the row's `picture`, one per table row, for the
    // whole window.
    bool byName = false;
    // Whether the parents are emptied before each fill.
    bool clear = true;
    // The template each clone copies.
    std::string_view prefab = {};
    // A clone shows "<picFolder>" + the row's `picture` + `suffix` on its child `sprite` (empty:
    // on its own image), and, when `alsoOn` is set, the picture without the suffix on that child.
    std::string Row::*picture = nullptr;
    std::string_view sprite = {};
    std::string_view suffix = {};
    std::string_view alsoOn = {};
};

template <typename Row>
struct SeatActivityTable {
    std::string_view window = {};
    // A press within this distance of a piece picks it.
    float pickRadius = 0.0f;
    // A release within this distance of the seat of the piece's row lands it there.
    float dropRadius = 0.0f;
    int stages = 0;
    // Pieces per stage, and the right drops that fill one; pieces beyond them have no seat.
    int pieces = 0;
    int placements = 0;
    // From a full stage to the next (0: at once).
    float nextStageDelay = 0.0f;
    // The seats are made hidden and pop up this far apart (0: all shown at once).
    float seatShowInterval = 0.0f;
    // Only one piece is shown at a time; the next comes when one has landed.
    bool oneAtATime = false;
    // One stage data for the whole window: no row comes twice, and the filled seats and the
    // placement count carry over from stage to stage.
    bool dataPerWindow = false;
    // The seat's child a piece lands on (empty: the seat itself).
    std::string_view landOn = {};
    std::string_view picFolder = {};
    SeatPlace<Row> elements = {};
    SeatPlace<Row> seats = {};
};
