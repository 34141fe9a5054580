/*
 * Turns a list of blocked positions and an area into a byte grid, then searches that grid for a
 * path and smooths it. Init has to run first, since until then the cell range is empty and each
 * path request ends as EndInvalid. GetPathPos picks the two cells, Search grows a tree of nodes
 * linked by parent index, and BuildResult walks that tree back from the goal. Nodes, cells,
 * smoothed path and outcome are members overwritten by the next request.
 */
#include "util/AStar.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <queue>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "util/GetSmoothLine.h"
#include "engine/core/Services.h"

namespace {

// Neighbour order: up-left, up, up-right, right, down-right, down, down-left, left; odd indices
// are the straight moves.
constexpr std::array<glm::ivec2, 8> kNeighbours{
    {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}}};

// Packs x into the upper and y into the lower 32 bits. The unsigned cast stops a negative y from
// spreading its sign over x: (1, -1) gives 0x1FFFFFFFF.
std::int64_t Key(glm::ivec2 cell) {
    return (static_cast<std::int64_t>(cell.x) << 32) ^ static_cast<std::uint32_t>(cell.y);
}

// NaN fails because it never equals itself, but infinities pass, so callers also bound the size
// before casting to int.
bool IsWhole(glm::vec2 p) {
    return std::nearbyint(p.x) == p.x && std::nearbyint(p.y) == p.y;
}

// Nearest 16-bit cell, halves to even; none outside that range or for a value that is not a number.
std::optional<glm::ivec2> ToCell(glm::vec2 p) {
    const double x = std::nearbyint(static_cast<double>(p.x)), y = std::nearbyint(static_cast<double>(p.y));
    // Written as a negated range test so that NaN, which fails each comparison, is rejected too.
    if (!(x >= -32768.0 && x <= 32767.0 && y >= -32768.0 && y <= 32767.0)) return std::nullopt;
    return glm::ivec2{static_cast<int>(x), static_cast<int>(y)};
}

struct OpenEntry {
    int f;
    int order;  // when it was opened: equal costs go first in, first out
    int node;
    // Reversed order for std::greater, which puts the smallest f on top of the heap; with f equal
    // at 40, order 3 leaves before order 5.
    bool operator>(const OpenEntry& other) const { return f != other.f ? f > other.f : order > other.order; }
};

}  // namespace

std::string_view ToString(AStar::Outcome outcome) {
    switch (outcome) {
        case AStar::Outcome::NotSearched:
            return "not searched";
        case AStar::Outcome::Found:
            return "found";
        case AStar::Outcome::NoPath:
            return "no path";
        case AStar::Outcome::SameCell:
            return "start and end are the same cell";
        case AStar::Outcome::EndInvalid:
            return "end blocked or outside the area";
        case AStar::Outcome::StartInvalid:
            return "start blocked or outside the area";
    }
    return "?";
}

AStar& AStar::Instande() {
    return engine::RuntimeState<AStar>();
}

void AStar::Init(const std::vector<glm::vec2>& blocks, const engine::Rect& area) {
    _listBlocks = blocks;
    _area = area;
    _wholeBlocks.clear();
    _otherBlocks.clear();
    for (glm::vec2 b : blocks) {
        // The bound keeps the casts within int. Blocks that fail go to _otherBlocks, which only
        // IsBlockPos reads, so they do not affect the search.
        if (IsWhole(b) && std::abs(b.x) < 2e9f && std::abs(b.y) < 2e9f)
            _wholeBlocks.insert(Key({static_cast<int>(b.x), static_cast<int>(b.y)}));
        else
            _otherBlocks.push_back(b);
    }

    _cellMin = {0, 0};
    _cellMax = {-1, -1};
    // With each value below 1e9, the sums of edge and size below still fit an int.
    const bool finite = std::isfinite(area.x) && std::isfinite(area.y) && std::isfinite(area.width) &&
                        std::isfinite(area.height) && std::abs(area.x) < 1e9f && std::abs(area.y) < 1e9f &&
                        std::abs(area.width) < 1e9f && std::abs(area.height) < 1e9f;
    if (finite) {
        // Rounding inwards keeps only whole cells inside: x = 0.5 with width 3 gives columns 1 to
        // 3.
        const glm::ivec2 lo{static_cast<int>(std::ceil(area.x)), static_cast<int>(std::ceil(area.y))};
        const glm::ivec2 hi{static_cast<int>(std::floor(area.x + area.width)),
                            static_cast<int>(std::floor(area.y + area.height))};
        const std::int64_t cells =
            hi.x < lo.x || hi.y < lo.y ? 0 : std::int64_t{hi.x - lo.x + 1} * (hi.y - lo.y + 1);
        if (cells <= kMaxAreaCells) _cellMin = lo, _cellMax = hi;
    }
    if (_cellMax.x < _cellMin.x && (area.width >= 0 && area.height >= 0))
        engine::Log::Error("AStar: the area ", area.width, "x", area.height, " cannot be searched");
    _blockedGrid.assign(_cellMax.x < _cellMin.x ? 0
                                                : static_cast<std::size_t>(_cellMax.x - _cellMin.x + 1) *
                                                      (_cellMax.y - _cellMin.y + 1),
                        0);
    for (const std::int64_t key : _wholeBlocks) {
        // The int32 cast restores the sign of y that Key stored as unsigned.
        const glm::ivec2 cell{static_cast<int>(key >> 32), static_cast<int>(static_cast<std::int32_t>(key))};
        if (const std::int64_t i = CellIndex(cell); i >= 0) _blockedGrid[static_cast<std::size_t>(i)] = 1;
    }

    // GetRandomPos draws from the truncated edges, right and top exclusive.
    _randomFreeCells = 0;
    // The count below covers the same rectangle GetRandomPos draws from, so a count of zero tells
    // it beforehand that its retry loop could not end.
    if (_blockedGrid.empty()) return;
    const int x0 = static_cast<int>(area.x), x1 = static_cast<int>(area.x + area.width);
    const int y0 = static_cast<int>(area.y), y1 = static_cast<int>(area.y + area.height);
    for (int y = std::max(y0, _cellMin.y); y < y1 && y <= _cellMax.y; ++y)
        for (int x = std::max(x0, _cellMin.x); x < x1 && x <= _cellMax.x; ++x)
            if (!IsBlockedCell({x, y})) ++_randomFreeCells;
}

// Row by row from the lowest corner; with cells 0..15 x 0..11, (3, 2) becomes 2 * 16 + 3 = 35.
std::int64_t AStar::CellIndex(glm::ivec2 cell) const {
    if (cell.x < _cellMin.x || cell.x > _cellMax.x || cell.y < _cellMin.y || cell.y > _cellMax.y) return -1;
    return std::int64_t{cell.y - _cellMin.y} * (_cellMax.x - _cellMin.x + 1) + (cell.x - _cellMin.x);
}

// Outside the grid only listed blocks count as blocked, so a false result does not mean the cell
// is inside; callers check CellIndex as well.
bool AStar::IsBlockedCell(glm::ivec2 cell) const {
    if (const std::int64_t i = CellIndex(cell); i >= 0) return _blockedGrid[static_cast<std::size_t>(i)] != 0;
    return _wholeBlocks.contains(Key(cell));
}

bool AStar::IsBlockPos(glm::vec2 pos) const {
    if (IsWhole(pos) && std::abs(pos.x) < 2e9f && std::abs(pos.y) < 2e9f)
        return IsBlockedCell({static_cast<int>(pos.x), static_cast<int>(pos.y)});
    for (glm::vec2 b : _otherBlocks)
        if (b == pos) return true;
    return false;
}

bool AStar::IsOutArea(glm::vec2 pos) const {
    return pos.x < _area.x || pos.x > _area.x + _area.width || pos.y < _area.y ||
           pos.y > _area.y + _area.height;
}

glm::vec2 AStar::GetAroundNoBlockPos(glm::vec2 pos) const {
    for (glm::vec2 offset :
         {glm::vec2{0, 0}, glm::vec2{0, 1}, glm::vec2{0, -1}, glm::vec2{1, 0}, glm::vec2{-1, 0}}) {
        const glm::vec2 p = pos + offset;
        if (!IsOutArea(p) && !IsBlockPos(p)) return p;
    }
    return pos;
}

std::optional<glm::vec2> AStar::GetRandomPos() const {
    if (_randomFreeCells == 0) {
        engine::Log::Error("AStar: the area has no free cell to draw");
        return std::nullopt;
    }
    const int x0 = static_cast<int>(_area.x), x1 = static_cast<int>(_area.x + _area.width);
    const int y0 = static_cast<int>(_area.y), y1 = static_cast<int>(_area.y + _area.height);
    // Redraws until a cell is free, so a crowded area takes more draws on average.
    for (;;) {
        const glm::vec2 p{static_cast<float>(engine::Random::Range(x0, x1)),
                          static_cast<float>(engine::Random::Range(y0, y1))};
        if (!IsBlockPos(p) && !IsOutArea(p)) return p;
    }
}

std::optional<std::vector<glm::vec2>> AStar::GetPathPos(glm::vec2 start, glm::vec2 end) {
    _cells.clear();
    _pathPos.clear();
    _nodes.clear();
    const std::optional<glm::ivec2> startCell = ToCell(start);
    std::optional<glm::ivec2> endCell = ToCell(end);
    // A blocked goal moves to a free neighbour, while the start is never moved. If the fallback
    // finds nothing it returns the same cell, which is why the next test checks it again.
    if (endCell) endCell = ToCell(GetAroundNoBlockPos(glm::vec2(*endCell)));
    if (!endCell || IsBlockedCell(*endCell) || CellIndex(*endCell) < 0) {
        _outcome = Outcome::EndInvalid;
    } else if (startCell && *startCell == *endCell) {
        _outcome = Outcome::SameCell;
    } else if (!startCell || IsBlockedCell(*startCell) || CellIndex(*startCell) < 0) {
        _outcome = Outcome::StartInvalid;
    } else {
        _startPos = *startCell;
        _endPos = *endCell;
        _outcome = Search(_startPos, _endPos) ? Outcome::Found : Outcome::NoPath;
    }
    if (_outcome != Outcome::Found) return std::nullopt;
    return _pathPos;
}

// Needs two different free cells inside the area. The goal is only looked for after the start has
// been expanded and closed, so equal cells would never match.
bool AStar::Search(glm::ivec2 start, glm::ivec2 end) {
    const std::size_t cellCount = _blockedGrid.size();
    // Holds the node index while a cell is open, else -1. Together with closed it lets each cell
    // enter _nodes once, so the heap has no outdated entries.
    std::vector<int> openNode(cellCount, -1);
    std::vector<std::uint8_t> closed(cellCount, 0);
    std::priority_queue<OpenEntry, std::vector<OpenEntry>, std::greater<>> open;
    _nodes.clear();

    _nodes.push_back(NodeData{start, -1, 0, 0, 0});
    int opened = 0;
    open.push({0, opened++, 0});
    openNode[static_cast<std::size_t>(CellIndex(start))] = 0;

    for (;;) {
        const int current = open.top().node;
        open.pop();
        // A copy, because the push_back further down may reallocate _nodes.
        const NodeData node = _nodes[static_cast<std::size_t>(current)];
        const auto here = static_cast<std::size_t>(CellIndex(node.Pos));
        openNode[here] = -1;
        closed[here] = 1;

        std::array<bool, 8> excluded{};
        // A blocked straight neighbour also rules out the diagonals on both sides of it: up (1)
        // removes 0 and 2, and left (7) removes 6 and, by the modulo, 0.
        for (int i = 1; i < 8; i += 2) {
            if (!IsBlockedCell(node.Pos + kNeighbours[static_cast<std::size_t>(i)])) continue;
            excluded[static_cast<std::size_t>(i)] = true;
            excluded[static_cast<std::size_t>(i - 1)] = true;
            excluded[static_cast<std::size_t>((i + 1) % 8)] = true;
        }
        for (std::size_t i = 0; i < kNeighbours.size(); ++i) {
            if (excluded[i]) continue;
            const glm::ivec2 cell = node.Pos + kNeighbours[i];
            const std::int64_t index = CellIndex(cell);
            if (index < 0) continue;
            const auto at = static_cast<std::size_t>(index);
            if (_blockedGrid[at] || closed[at] || openNode[at] >= 0) continue;
            NodeData next{cell, current, 0, 0, 0};
            // From (0, 0) towards (3, 1), the diagonal cell (1, 1) gets 14 + 20 = 34 and the right
            // cell (1, 0) gets 10 + 30 = 40, so the diagonal is expanded first.
            next.SetG(node.G + (i % 2 == 1 ? kStraightCost : kDiagonalCost));
            next.SetH(kStraightCost * (std::abs(end.x - cell.x) + std::abs(end.y - cell.y)));
            const int nextIndex = static_cast<int>(_nodes.size());
            _nodes.push_back(next);
            openNode[at] = nextIndex;
            open.push({next.F, opened++, nextIndex});
        }

        // This test also guarantees an entry for top() at the start of the next round. The goal
        // counts as reached when it is the cheapest open node, not when it is opened.
        if (open.empty()) return false;
        const int best = open.top().node;
        if (_nodes[static_cast<std::size_t>(best)].Pos == end) {
            BuildResult(best);
            return true;
        }
    }
}

// Follows parents until -1, so cells run from goal to start. As the two differ, at least one cell
// remains after the start is dropped. Grid y travels through the 3D spline as z and is read back
// from there.
void AStar::BuildResult(int endNode) {
    for (int n = endNode; n >= 0; n = _nodes[static_cast<std::size_t>(n)].ParNodeData)
        _cells.push_back(glm::vec2(_nodes[static_cast<std::size_t>(n)].Pos));
    _cells.pop_back();  // the start cell
    std::vector<glm::vec3> points;
    points.reserve(_cells.size());
    for (glm::vec2 c : _cells) points.emplace_back(c.x, 0.0f, c.y);
    for (const glm::vec3& p :
         GetSmoothLine::Instance().GetPointPos(points).value_or(std::vector<glm::vec3>{}))
        _pathPos.emplace_back(p.x, p.z);
}
