// The path finder between far corners of N x N grids with 30 % blocked cells, and a plain
// breadth-first search from the same start to the same goal as the reference. Printed after the
// run: each size's ratio (path finder / search) and how each grows from one size to the next.
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "../RatioReporter.h"
#include "GridReference.h"
#include "engine/core/Log.h"
#include "util/AStar.h"

namespace {

constexpr double kBlocked = 0.3;

struct Case {
    gridref::Grid grid;
    glm::ivec2 start{0}, goal{0};
    int reachable = 0;  // cells the search can reach from the start
};

// Start near the bottom-left corner, goal the reachable cell nearest the top-right corner.
const Case& CaseFor(int n) {
    static std::map<int, Case> cases;
    auto [it, added] = cases.try_emplace(n);
    if (!added) return it->second;
    Case& c = it->second;
    c.grid = gridref::RandomGrid(n, n, kBlocked, 2024u + static_cast<unsigned>(n));
    // The first free cell from the corner that lies in the grid's large connected part.
    std::vector<std::uint8_t> visited;
    for (int d = 0; d < n * n; ++d) {
        c.start = {d % n, d / n};
        c.reachable = gridref::Explore(c.grid, c.start, visited);
        if (c.reachable > n * n / 3) break;
    }
    int best = -1;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (visited[static_cast<std::size_t>(x + y * n)] && x + y > best) best = x + y, c.goal = {x, y};
    return c;
}

void BM_AStar(benchmark::State& state) {
    const Case& c = CaseFor(static_cast<int>(state.range(0)));
    const float side = static_cast<float>(c.grid.width - 1);
    AStar::Instande().Init(c.grid.BlockList(), engine::Rect{0, 0, side, side});
    for (auto _ : state) {
        auto path = AStar::Instande().GetPathPos(glm::vec2(c.start), glm::vec2(c.goal));
        if (!path) state.SkipWithError("no path");
        benchmark::DoNotOptimize(path);
    }
    state.counters["path_cells"] = static_cast<double>(AStar::Instande().LastCells().size());
    state.counters["opened"] = AStar::Instande().LastNodeCount();
    state.counters["reachable"] = c.reachable;
}

void BM_BreadthFirst(benchmark::State& state) {
    const Case& c = CaseFor(static_cast<int>(state.range(0)));
    std::vector<std::uint8_t> visited;
    for (auto _ : state) {
        bool reached = false;
        benchmark::DoNotOptimize(gridref::Explore(c.grid, c.start, visited, c.goal, &reached));
        if (!reached) state.SkipWithError("goal not reached");
    }
}

BENCHMARK(BM_AStar)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BreadthFirst)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::LogCapture quiet;
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const char* n : {"64", "256", "1024"})
        bench::PrintRatio(reporter, std::string("BM_AStar/") + n, std::string("BM_BreadthFirst/") + n);
    for (const char* name : {"BM_AStar", "BM_BreadthFirst"})
        for (auto [from, to] : {std::pair{"64", "256"}, std::pair{"256", "1024"}})
            bench::PrintRatio(reporter, std::string(name) + "/" + to, std::string(name) + "/" + from);
    return 0;
}
