// Rasterises SVG files with `rsvg-convert -w N -h N`, many at once on worker threads. The program
// is started directly (no shell), so file names are passed as they are.
//
//   std::vector<RasterJob> jobs{{"icons/flat/dog.svg", "cache/dog_256.png", 256}};
//   bool ok = RasteriseAll(jobs, 8, errors);
#pragma once

#include <string>
#include <vector>

struct RasterJob {
    std::string svg;
    std::string png;
    int size = 256;
};

bool RasteriseAll(const std::vector<RasterJob>& jobs, int threads, std::vector<std::string>& errors);
