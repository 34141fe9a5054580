/*
 * Collects thumbnails and draws them as a labelled grid. Add shrinks each picture at once, so
 * full-size images are not kept. Render first works out a position for each entry, then creates
 * the sheet and draws by the same index. A header starts whenever the folder differs from the
 * previous entry's, so pictures of one folder must be added one after another to share a header.
 * Without a usable font the sheet is still drawn, just without text.
 */
#include "tools/art/artgen/ContactSheet.h"

#include <algorithm>
#include <cmath>

#include <stb_truetype.h>

namespace {

constexpr int kColumns = 12;
constexpr int kCell = 140;   // thumbnail box
constexpr int kLabel = 22;   // text line under it
constexpr int kHeader = 34;  // folder title line
constexpr int kPad = 8;

// Decodes one UTF-8 sequence at `i` and moves past it (names may be Chinese).
int NextCodepoint(const std::string& s, std::size_t& i) {
    // Needs `i` inside the string. At least one byte is consumed per call, so the loop in DrawText
    // ends even on malformed text.
    const auto b = static_cast<unsigned char>(s[i++]);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    int cp = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
    // For the bytes E9 B8 AD, the lead gives 9, then 0x278, then 0x9E2D. A sequence cut off by the
    // end of the string stops early.
    for (; extra > 0 && i < s.size(); --extra) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return cp;
}

}  // namespace

ContactSheet::ContactSheet(std::vector<std::uint8_t> fontBytes) : font_(std::move(fontBytes)) {}

void ContactSheet::Add(const std::string& folder, const std::string& name, const Image& image) {
    // Thumbnails fit a box of 132 pixels: 512 by 256 becomes 132 by 66. Smaller pictures are
    // enlarged, and very thin ones keep at least one pixel.
    const float scale = std::min(static_cast<float>(kCell - 8) / image.width(), static_cast<float>(kCell - 8) / image.height());
    const int w = std::max(1, static_cast<int>(image.width() * scale)), h = std::max(1, static_cast<int>(image.height() * scale));
    entries_.push_back({folder, name, image.Resized(w, h)});
}

void ContactSheet::DrawText(Image& img, int x, int y, const std::string& text, float pixels, const Rgba& colour,
                            std::size_t maxGlyphs) const {
    stbtt_fontinfo info;
    if (font_.empty() || !stbtt_InitFont(&info, font_.data(), stbtt_GetFontOffsetForIndex(font_.data(), 0))) return;
    const float scale = stbtt_ScaleForPixelHeight(&info, pixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // `y` is the top of the text line, while glyph offsets are measured from the baseline.
    const int baseline = y + static_cast<int>(ascent * scale);
    float pen = static_cast<float>(x);
    // The limit counts characters, not bytes, so a Chinese name is never cut in the middle of one.
    for (std::size_t i = 0, glyphs = 0; i < text.size() && glyphs < maxGlyphs; ++glyphs) {
        const int c = NextCodepoint(text, i);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
        int gw = 0, gh = 0, ox = 0, oy = 0;
        unsigned char* glyph = stbtt_GetCodepointBitmap(&info, scale, scale, c, &gw, &gh, &ox, &oy);
        for (int gy = 0; gy < gh; ++gy)
            for (int gx = 0; gx < gw; ++gx)
                img.Blend(static_cast<int>(pen) + ox + gx, baseline + oy + gy, colour, glyph[gy * gw + gx] / 255.0f);
        stbtt_FreeBitmap(glyph, nullptr);
        // The pen stays a float so that fractions of a pixel add up along the line instead of
        // being lost at each glyph.
        pen += advance * scale;
    }
}

Image ContactSheet::Render() const {
    // Lay out first to know the height: a header per folder, then rows of cells.
    std::string folder;
    int column = 0;
    std::vector<std::pair<int, int>> positions;
    std::vector<std::pair<int, std::string>> headers;
    int y = kPad;
    for (const Entry& e : entries_) {
        if (e.folder != folder) {
            folder = e.folder;
            if (!headers.empty()) y += kCell + kLabel;  // the previous folder's last row
            headers.push_back({y, folder});
            y += kHeader;
            column = 0;
        } else if (column == kColumns) {
            // `y` moves when a new row starts, not when one fills up, so a folder of exactly 12
            // pictures leaves no blank row.
            y += kCell + kLabel;
            column = 0;
        }
        positions.push_back({kPad + column * kCell, y});
        ++column;
    }
    // `y` is still the top of the last row, so that row is added here. One folder of 13 pictures
    // has rows at 42 and 204, which gives a height of 374.
    const int height = y + kCell + kLabel + kPad;
    Image sheet(kPad * 2 + kColumns * kCell, height);
    sheet.FillGradient({0.93f, 0.93f, 0.95f, 1}, {0.93f, 0.93f, 0.95f, 1});
    for (const auto& [hy, text] : headers) DrawText(sheet, kPad, hy + 4, text, 24, {0.1f, 0.2f, 0.45f, 1}, 200);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const auto [x, cy] = positions[i];
        // A checker shows what is transparent.
        for (int py = 0; py < kCell - 4; ++py)
            for (int px = 0; px < kCell - 4; ++px) {
                const bool dark = ((px / 10) + (py / 10)) % 2 == 0;
                const float v = dark ? 0.8f : 0.98f;
                sheet.Blend(x + 2 + px, cy + 2 + py, {v, v, v, 1}, 1);
            }
        const Image& t = entries_[i].thumb;
        // Centred in the cell; the checker reaches at least two pixels beyond the thumbnail on
        // each side.
        sheet.Over(t, x + (kCell - t.width()) / 2, cy + (kCell - t.height()) / 2);
        DrawText(sheet, x + 4, cy + kCell, entries_[i].name, 16, {0.1f, 0.1f, 0.1f, 1}, 17);
    }
    return sheet;
}
