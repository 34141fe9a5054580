// One overview PNG of every picture made, grouped by folder, each with its name underneath;
// labels are drawn with a TrueType font (the CJK font the game ships).
//
//   ContactSheet sheet(fontBytes);
//   sheet.Add("UI/Pic/UIDuck", "duck", image);
//   sheet.Render().SavePng("contact_sheet.png", error);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/art/artgen/Image.h"

class ContactSheet {
public:
    explicit ContactSheet(std::vector<std::uint8_t> fontBytes);
    void Add(const std::string& folder, const std::string& name, const Image& image);
    Image Render() const;

private:
    struct Entry {
        std::string folder, name;
        Image thumb;
    };
    void DrawText(Image& img, int x, int y, const std::string& text, float pixels, const Rgba& colour,
                  std::size_t maxGlyphs) const;
    std::vector<std::uint8_t> font_;
    std::vector<Entry> entries_;
};
