/*
 * Finds a font by trying a fixed list of paths in order and keeps the first one that reads
 * completely. The bytes stay in a function-local static pointer, so later calls return the same
 * shared buffer without touching the disk. A failed search is not remembered: the next call tries
 * the paths again and logs again.
 */
#include "engine/render/DefaultFont.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/BuiltinResources.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::shared_ptr<const std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // An empty file counts as unreadable, so the search goes on to the next path.
    if (ec || size == 0) return nullptr;
    // One read of the known size: read byte by byte, a font of megabytes takes milliseconds.
    std::ifstream in(path, std::ios::binary);
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(size));
    if (!in || in.gcount() != static_cast<std::streamsize>(size)) return nullptr;
    return bytes;
}

}  // namespace

std::shared_ptr<const std::vector<std::uint8_t>> LoadDefaultFont() {
    static std::shared_ptr<const std::vector<std::uint8_t>> cached;
    if (cached) return cached;
    const std::filesystem::path candidates[] = {
        std::filesystem::path(BuiltinResources::Root()) / "Fonts" / "wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    };
    // The assignment is also the test: a failed read leaves the pointer null and the loop
    // continues.
    for (const auto& path : candidates)
        if ((cached = ReadFile(path))) return cached;
    Log::Error("No font found (looked for Fonts/wqy-microhei.ttc in ", BuiltinResources::Root(),
               " and the system fonts): texts are not drawn");
    return nullptr;
}

}  // namespace engine
