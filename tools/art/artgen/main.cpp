// artgen: makes the game's pictures from the emoji package as the art list says, plus one
// contact sheet of all of them. Bundled pictures go to <out>/<folder>/<name>.png, pictures of
// folders starting with "Resources" to <builtin>/<rest>/<name>.png.
//
//   artgen --list content/art/art.json --icons node_modules/fluentui-emoji/icons
//       --out build/gen/art --builtin build/gen/art_builtin --cache build/gen/art_cache
//       --font /usr/share/fonts/truetype/wqy/wqy-microhei.ttc --sheet build/contact_sheet.png
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <thread>

#include <CLI/CLI.hpp>

#include "tools/art/artgen/ArtList.h"
#include "tools/art/artgen/Composer.h"
#include "tools/art/artgen/ContactSheet.h"
#include "tools/art/artgen/Rasteriser.h"
#include "tools/content_lib/FileIO.h"

namespace fs = std::filesystem;

// The work runs in stages: parse the list, check each picture and collect raster jobs, rasterise,
// then empty the output folders and compose. List, icon and raster errors stop the run before the
// old output is removed; a compose or save error later on leaves the output folders partly filled.
int main(int argc, char** argv) {
    CLI::App app{"Makes the game's pictures from the emoji package"};
    std::string listFile, icons, out, builtin, cache, font, sheetFile;
    app.add_option("--list", listFile, "art list JSON")->required();
    app.add_option("--icons", icons, "the emoji package's icons/ folder")->required();
    app.add_option("--out", out, "resource root for bundled pictures")->required();
    app.add_option("--builtin", builtin, "root for built-in pictures")->required();
    app.add_option("--cache", cache, "folder for the emoji rasters")->required();
    app.add_option("--font", font, "TrueType font for the contact sheet labels");
    app.add_option("--sheet", sheetFile, "contact sheet PNG to write");
    // The macro returns from main on --help or bad arguments, so below it the five required
    // options are set, while font and sheetFile may be empty.
    CLI11_PARSE(app, argc, argv);

    auto text = content::ReadFileBytes(listFile);
    if (!text) {
        std::cerr << "artgen: error: " << listFile << ": cannot read the file\n";
        return 1;
    }
    std::string error;
    auto list = ParseArtList(std::string(text->begin(), text->end()), error);
    if (!list) {
        std::cerr << "artgen: error: " << listFile << ": " << error << "\n";
        return 1;
    }

    std::vector<std::string> errors;
    std::map<std::string, RasterJob> jobs;  // by cache path
    std::set<std::string> names;
    // Errors are collected rather than returned at once, so one run reports the duplicates and
    // missing icons of the whole list.
    for (const Picture& p : list->pictures) {
        if (!names.insert(p.folder + "/" + p.name).second)
            errors.push_back(listFile + ": the picture " + p.folder + "/" + p.name + " is listed twice");
        for (const Layer& layer : p.layers) {
            // Layers of other kinds need no raster file, so they add no job.
            if (layer.kind != "emoji") continue;
            const std::string svg = EmojiSvgPath(icons, layer);
            if (!fs::exists(svg)) {
                errors.push_back(listFile + ": " + p.folder + "/" + p.name + ": no emoji \"" + layer.emoji +
                                 "\" in the style " + layer.style + " (" + svg + ")");
                continue;
            }
            const int pixels = EmojiPixels(p, layer);
            const std::string png = EmojiCachePath(cache, layer, pixels);
            // Layers that lead to the same cache path share one job. emplace keeps the first, so
            // two threads are not given the same PNG to write.
            jobs.emplace(png, RasterJob{svg, png, pixels});
        }
    }
    // Rasterising is the slow step and starts only for a list without errors.
    if (errors.empty()) {
        std::error_code ec;
        for (const char* style : {"flat", "modern", "high-contrast"}) fs::create_directories(fs::path(cache) / style, ec);
        std::vector<RasterJob> todo;
        for (auto& [png, job] : jobs) todo.push_back(job);
        // hardware_concurrency may return 0 when the count is unknown, so at least two threads are
        // asked for: 0 and 1 become 2, 16 stays 16. The outcome is read from errors just below.
        RasteriseAll(todo, static_cast<int>(std::max(2u, std::thread::hardware_concurrency())), errors);
    }
    if (!errors.empty()) {
        for (const std::string& e : errors) std::cerr << "artgen: error: " << e << "\n";
        return 1;
    }

    std::error_code ec;
    // Clearing both roots keeps pictures that left the list from staying in the output. The cache
    // is left alone.
    fs::remove_all(out, ec);
    fs::remove_all(builtin, ec);
    // Without --font, or when the font cannot be read, the sheet gets an empty byte vector and the
    // run goes on.
    ContactSheet sheet(font.empty() ? std::vector<std::uint8_t>{} : content::ReadFileBytes(font).value_or(std::vector<std::uint8_t>{}));
    for (const Picture& p : list->pictures) {
        // This takes the rasters from the cache folder, so it has to come after RasteriseAll.
        auto image = ComposePicture(p, cache, error);
        if (!image) {
            std::cerr << "artgen: error: " << listFile << ": " << p.folder << "/" << p.name << ": " << error << "\n";
            return 1;
        }
        fs::path target;
        // Only the whole first folder name counts: "Resources/UI" with the name "dot" goes to
        // <builtin>/UI/dot.png, while "ResourcesOld" stays under <out>. For plain "Resources" the
        // relative part is ".", which lexically_normal removes before saving.
        if (p.folder == "Resources" || p.folder.starts_with("Resources/"))
            target = fs::path(builtin) / fs::path(p.folder).lexically_relative("Resources") / (p.name + ".png");
        else
            target = fs::path(out) / p.folder / (p.name + ".png");
        fs::create_directories(target.parent_path(), ec);
        if (!image->SavePng(target.lexically_normal().string(), error)) {
            std::cerr << "artgen: error: " << error << "\n";
            return 1;
        }
        if (!sheetFile.empty()) sheet.Add(p.folder, p.name, *image);
    }
    if (!sheetFile.empty() && !sheet.Render().SavePng(sheetFile, error)) {
        std::cerr << "artgen: error: " << error << "\n";
        return 1;
    }
    return 0;
}
