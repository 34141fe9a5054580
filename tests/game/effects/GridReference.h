// GridReference: a plain breadth-first search over the same moves the path finder allows (8
// neighbours, no blocked cell, no corner of a blocked cell cut), as the reference the path
// finder is checked and measured against. Cells are x + y * width.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include <glm/vec2.hpp>

namespace gridref {

struct Grid {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> blocked;

    bool Inside(glm::ivec2 c) const { return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height; }
    bool Blocked(glm::ivec2 c) const {
        return Inside(c) && blocked[static_cast<std::size_t>(c.x + c.y * width)] != 0;
    }
    bool Free(glm::ivec2 c) const { return Inside(c) && !Blocked(c); }
    // A step between two cells of the grid that the moves allow.
    bool CanStep(glm::ivec2 from, glm::ivec2 to) const {
        const glm::ivec2 d = to - from;
        if (!Free(from) || !Free(to) || std::abs(d.x) > 1 || std::abs(d.y) > 1 || (d.x == 0 && d.y == 0))
            return false;
        if (d.x != 0 && d.y != 0) return !Blocked({from.x + d.x, from.y}) && !Blocked({from.x, from.y + d.y});
        return true;
    }
    std::vector<glm::vec2> BlockList() const {
        std::vector<glm::vec2> out;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (Blocked({x, y})) out.emplace_back(x, y);
        return out;
    }
};

inline Grid RandomGrid(int width, int height, double blockedShare, std::uint32_t seed) {
    Grid g{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, 0)};
    std::mt19937 rng(seed);
    std::bernoulli_distribution block(blockedShare);
    for (auto& cell : g.blocked) cell = block(rng) ? 1 : 0;
    return g;
}

// Cells reached from `start`; `visited` is reused between calls.
inline int Explore(const Grid& g, glm::ivec2 start, std::vector<std::uint8_t>& visited,
                   glm::ivec2 goal = {-1, -1}, bool* reached = nullptr) {
    visited.assign(g.blocked.size(), 0);
    if (reached) *reached = false;
    if (!g.Free(start)) return 0;
    std::vector<glm::ivec2> queue{start};
    visited[static_cast<std::size_t>(start.x + start.y * g.width)] = 1;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const glm::ivec2 c = queue[head];
        if (c == goal) {
            if (reached) *reached = true;
            break;
        }
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const glm::ivec2 n{c.x + dx, c.y + dy};
                if (!g.CanStep(c, n)) continue;
                auto& seen = visited[static_cast<std::size_t>(n.x + n.y * g.width)];
                if (seen) continue;
                seen = 1;
                queue.push_back(n);
            }
    }
    return static_cast<int>(queue.size());
}

inline bool Reachable(const Grid& g, glm::ivec2 start, glm::ivec2 goal) {
    std::vector<std::uint8_t> visited;
    bool reached = false;
    Explore(g, start, visited, goal, &reached);
    return reached;
}

}  // namespace gridref
