// The art list: which picture is made from which emoji and how. Each picture is a stack of
// layers drawn in order; a plain item is one emoji layer filling the picture.
//
//   auto list = ParseArtList(jsonText, error);
//   for (const Picture& p : list->pictures) ...   // p.folder "UI/Pic/UIDuck", p.name "duck"
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/art/artgen/Image.h"

struct Layer {
    std::string kind;   // emoji, gradient, roundrect, circle
    std::string emoji;  // file stem in the emoji package
    std::string style = "flat";  // flat, modern, high-contrast
    std::string make = "picture";  // picture, silhouette, outline, tint
    Rgba colour{0.2f, 0.2f, 0.25f, 1};
    Rgba colour2{1, 1, 1, 1};  // gradient bottom, border
    float x = 0.5f, y = 0.5f, size = 1.0f;  // emoji and circle: centre and size, fractions of the height
    float rect[4] = {0, 0, 1, 1};           // roundrect: x, y, w, h in fractions
    float radius = 0.2f, border = 0;        // fractions of the smaller side
    std::optional<std::array<float, 4>> keep;  // emoji: the part kept, fractions
};

struct Picture {
    std::string folder;  // resource folder; "Resources..." folders are built-in resources
    std::string name;
    int width = 256, height = 256;
    std::vector<Layer> layers;
};

struct ArtList {
    std::vector<Picture> pictures;
};

std::optional<ArtList> ParseArtList(const std::string& text, std::string& error);
