// DrawList: one frame's drawing as a flat list of commands in screen pixels, origin at the bottom
// left (backends flip for their own top-left origin). Later commands draw over earlier ones.
//
//   engine::DrawList list = engine::BuildDrawList();            // from the scene (DrawListBuilder.h)
//   list.commands.push_back(engine::QuadCommand::Filled({10, 10, 200, 100}, {1, 0, 0, 1}));
//   renderer.Render(list);                                      // SdlDrawListRenderer
//
// Colours are RGBA in 0..1, straight (not premultiplied) alpha.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Asset.h"
#include "engine/core/RectTransform.h"

namespace engine {

// A textured (or, without texture, plain) quadrilateral: the usual rotated, scaled, tinted sprite.
struct QuadCommand {
    std::shared_ptr<Texture2D> texture;  // null: a plain quad of `tint`
    // Texture pixels, origin top left (as Sprite::rect); a zero size means the whole texture.
    glm::vec4 source{0.0f};
    // Screen corners: bottom left, top left, top right, bottom right (as GetWorldCorners).
    std::array<glm::vec2, 4> corners{};
    glm::vec4 tint{1.0f};
    std::optional<Rect> clip;  // screen rectangle outside which nothing is drawn

    bool operator==(const QuadCommand&) const = default;

    // An axis-aligned rectangle of one colour.
    static QuadCommand Filled(const engine::Rect& screen, glm::vec4 color);
    // A quad of `size` centred on `centre`, turned counter-clockwise by `degrees`.
    static QuadCommand Rotated(glm::vec2 centre, glm::vec2 size, float degrees, glm::vec4 tint,
                               std::shared_ptr<Texture2D> texture = nullptr);
};

struct TextCommand {
    std::string text;   // UTF-8, '\n' breaks lines
    int fontSize = 14;  // pixels
    glm::vec4 color{1.0f};
    Rect rect;  // screen; lines wrap at its width and may overflow its height
    // Where the text block sits in `rect`: x from the left, y from the top, each 0..1.
    glm::vec2 alignment{0.0f, 0.0f};
    bool bold = false;
    bool italic = false;
    // Shrinks the size (not below minFontSize) until the wrapped text fits the rectangle.
    bool bestFit = false;
    int minFontSize = 10;
    std::optional<Rect> clip;

    bool operator==(const TextCommand&) const = default;
};

// A polyline drawn as a triangle strip; width and colour are given per point and blend between.
struct LineCommand {
    std::vector<glm::vec2> points;  // screen
    std::vector<float> widths;      // pixels, one per point (the last one repeats if short)
    std::vector<glm::vec4> colors;  // one per point (the last one repeats if short)
    bool loop = false;
    std::optional<Rect> clip;

    bool operator==(const LineCommand&) const = default;
};

// A dim over `area` that leaves a hole undimmed.
struct DimCommand {
    glm::vec4 color{0.0f, 0.0f, 0.0f, 0.4f};
    Rect area;                  // screen
    std::optional<Rect> hole;   // screen; none dims the whole area
    bool circularHole = false;  // a circle of the hole's larger side as diameter, centred on it
    std::optional<Rect> clip;

    bool operator==(const DimCommand&) const = default;
};

using DrawCommand = std::variant<QuadCommand, TextCommand, LineCommand, DimCommand>;

struct DrawList {
    int width = 1920;  // the screen the list was built for
    int height = 1080;
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<DrawCommand> commands;

    // Equal lists draw equal pictures (textures compare by object: the same asset, the same pixels).
    bool operator==(const DrawList&) const = default;
};

}  // namespace engine
