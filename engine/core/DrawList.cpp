/*
 * Builds quads from a rectangle or from a centre, size and angle, listing corners from the bottom
 * left through top left and top right to bottom right.
 */
#include "engine/core/DrawList.h"

#include <cmath>

namespace engine {

QuadCommand QuadCommand::Filled(const engine::Rect& screen, glm::vec4 color) {
    QuadCommand q;
    q.tint = color;
    q.corners = {glm::vec2{screen.x, screen.y}, glm::vec2{screen.x, screen.y + screen.height},
                 glm::vec2{screen.x + screen.width, screen.y + screen.height},
                 glm::vec2{screen.x + screen.width, screen.y}};
    return q;
}

QuadCommand QuadCommand::Rotated(glm::vec2 centre, glm::vec2 size, float degrees, glm::vec4 tint,
                                 std::shared_ptr<Texture2D> texture) {
    QuadCommand q;
    q.texture = std::move(texture);
    q.tint = tint;
    const float rad = degrees * 3.14159265358979f / 180.0f;
    // ay is ax turned a quarter counter-clockwise; at 90 degrees they are about (0,1) and (-1,0).
    const glm::vec2 ax{std::cos(rad), std::sin(rad)}, ay{-ax.y, ax.x};
    const glm::vec2 hx = ax * size.x * 0.5f, hy = ay * size.y * 0.5f;
    // Size 4 by 2 at 0 degrees around the origin gives (-2,-1), (-2,1), (2,1), (2,-1).
    q.corners = {centre - hx - hy, centre - hx + hy, centre + hx + hy, centre + hx - hy};
    return q;
}

}  // namespace engine
