// Mesh: the triangles a draw command turns into, in screen pixels (origin bottom left), so that
// every backend draws quads, lines and dims the same way and tests can check the geometry.
//
//   engine::Mesh m = engine::TessellateLine(line);
//   for (int i : m.indices) Draw(m.vertices[i]);   // three indices a triangle
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/DrawList.h"

namespace engine {

struct MeshVertex {
    glm::vec2 position{0.0f};
    glm::vec4 color{1.0f};
    glm::vec2 uv{0.0f};  // normalised texture coordinates, origin top left
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;

    void AddQuad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const MeshVertex& d);
};

// Two triangles over the quad's corners with the source region mapped onto them.
Mesh TessellateQuad(const QuadCommand& quad);
// A strip two vertices wide per point, mitred at the joints (the mitre is capped at twice the width).
Mesh TessellateLine(const LineCommand& line);
// The area minus the hole. A circular hole leaves the ring between circle and its square to the
// mesh, and may reach outside the area: draw it clipped to DimCommand::area.
Mesh TessellateDim(const DimCommand& dim);

}  // namespace engine
