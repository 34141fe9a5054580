// AStar: paths between cells of a whole-number grid with blocked cells, by an A* search over 8
// neighbours that never cuts the corner of a blocked cell, returned as a smoothed polyline.
//
//   AStar::Instande().Init(blocks, engine::Rect{0, 0, 15, 11});   // cells 0..15 x 0..11
//   if (auto path = AStar::Instande().GetPathPos(start, goal)) DrawLine::Instance().DrawLineByPoints(...);
//   else engine::Log::Info("no way: ", AStar::Instande().LastOutcome());
//
// The area's edges are inclusive: a cell (x, y) is inside when area.x <= x <= area.x + width and
// area.y <= y <= area.y + height. The search stays inside the area, so every search ends: when
// the goal cannot be reached the open list runs dry and the result is none (NoPath).
//
// The estimate is ten times the Manhattan distance (straight steps cost 10, diagonals 14), and a
// cell keeps the first node that reached it, so a path found is valid but not always the
// shortest. Among nodes of equal cost the one opened first is expanded first.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/RectTransform.h"

namespace engine {
class Services;
}

class AStar {
    friend class engine::Services;  // made once per runtime

public:
    enum class Outcome { NotSearched, Found, NoPath, SameCell, EndInvalid, StartInvalid };

    struct NodeData {
        glm::ivec2 Pos{0};
        int ParNodeData = -1;  // index of the node it was reached from; -1 for the start
        int G = 0;
        int H = 0;
        int F = 0;
        void SetG(int g) { G = g, F = G + H; }
        void SetH(int h) { H = h, F = G + H; }
        static int Compare(const NodeData& a, const NodeData& b) { return a.F - b.F; }
    };

    static constexpr int kStraightCost = 10;
    static constexpr int kDiagonalCost = 14;
    // Larger areas are refused (the search keeps one byte and one index per cell).
    static constexpr std::int64_t kMaxAreaCells = std::int64_t{1} << 26;

    static AStar& Instande();

    void Init(const std::vector<glm::vec2>& blocks, const engine::Rect& area);
    // The path from `end` back towards `start` (start left out), smoothed: one point for a single
    // step, 10 * n + 1 points for n >= 2 cells. None when start or end is unusable or no path exists.
    std::optional<std::vector<glm::vec2>> GetPathPos(glm::vec2 start, glm::vec2 end);

    bool IsBlockPos(glm::vec2 pos) const;
    bool IsOutArea(glm::vec2 pos) const;
    // The first of pos, above, below, right and left that is inside and free; pos when none is.
    glm::vec2 GetAroundNoBlockPos(glm::vec2 pos) const;
    // A random free cell drawn from [left, right) x [bottom, top) of the area; none when there is none.
    std::optional<glm::vec2> GetRandomPos() const;

    Outcome LastOutcome() const { return _outcome; }
    // The cells of the last path, unsmoothed, from the end back to the cell after the start.
    const std::vector<glm::vec2>& LastCells() const { return _cells; }
    const std::vector<glm::vec2>& LastPath() const { return _pathPos; }
    // Nodes the last search opened, the start included.
    int LastNodeCount() const { return static_cast<int>(_nodes.size()); }

private:
    AStar() = default;
    std::int64_t CellIndex(glm::ivec2 cell) const;  // -1 outside the area
    bool IsBlockedCell(glm::ivec2 cell) const;
    bool Search(glm::ivec2 start, glm::ivec2 end);
    void BuildResult(int endNode);

    std::vector<glm::vec2> _listBlocks;
    engine::Rect _area;
    glm::ivec2 _cellMin{0}, _cellMax{-1};  // whole cells inside the area
    std::vector<std::uint8_t> _blockedGrid;
    std::unordered_set<std::int64_t> _wholeBlocks;
    std::vector<glm::vec2> _otherBlocks;  // blocks off the whole-number grid
    int _randomFreeCells = 0;

    std::vector<NodeData> _nodes;
    glm::ivec2 _startPos{0}, _endPos{0};
    std::vector<glm::vec2> _cells;
    std::vector<glm::vec2> _pathPos;
    Outcome _outcome = Outcome::NotSearched;
};

std::string_view ToString(AStar::Outcome outcome);
