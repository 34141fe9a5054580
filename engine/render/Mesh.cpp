#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

namespace {

template <typename T>
T PerPoint(const std::vector<T>& values, std::size_t i, T fallback) {
    if (values.empty()) return fallback;
    return values[std::min(i, values.size() - 1)];
}

glm::vec2 Perpendicular(glm::vec2 d) {
    return {-d.y, d.x};
}

glm::vec2 Direction(glm::vec2 from, glm::vec2 to) {
    glm::vec2 d = to - from;
    float len = glm::length(d);
    return len > 1e-6f ? d / len : glm::vec2(0.0f);
}

// Half-width offset at point i: the mitre of the two segments meeting there.
glm::vec2 JointOffset(const std::vector<glm::vec2>& pts, std::size_t i, bool loop, float halfWidth) {
    const std::size_t n = pts.size();
    glm::vec2 in{0.0f}, out{0.0f};
    if (i > 0 || loop) in = Direction(pts[(i + n - 1) % n], pts[i]);
    if (i + 1 < n || loop) out = Direction(pts[i], pts[(i + 1) % n]);
    if (in == glm::vec2(0.0f)) in = out;
    if (out == glm::vec2(0.0f)) out = in;
    glm::vec2 normal = Perpendicular(in);
    glm::vec2 sum = in + out;
    if (glm::length(sum) < 1e-6f) return normal * halfWidth;  // a full turn back: no mitre
    glm::vec2 mitre = Perpendicular(glm::normalize(sum));
    float cosHalf = glm::dot(mitre, normal);
    float length = cosHalf > 0.5f ? halfWidth / cosHalf : halfWidth * 2.0f;
    return mitre * length;
}

void AddRect(Mesh& mesh, glm::vec2 lo, glm::vec2 hi, glm::vec4 color) {
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    mesh.AddQuad({{lo.x, lo.y}, color}, {{lo.x, hi.y}, color}, {{hi.x, hi.y}, color}, {{hi.x, lo.y}, color});
}

}  // namespace

void Mesh::AddQuad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const MeshVertex& d) {
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

Mesh TessellateQuad(const QuadCommand& quad) {
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1
    if (quad.texture && quad.texture->width > 0 && quad.texture->height > 0 && quad.source.z > 0 &&
        quad.source.w > 0) {
        const float w = static_cast<float>(quad.texture->width);
        const float h = static_cast<float>(quad.texture->height);
        uv = {quad.source.x / w, quad.source.y / h, (quad.source.x + quad.source.z) / w,
              (quad.source.y + quad.source.w) / h};
    }
    const auto& c = quad.corners;
    Mesh mesh;
    // Texture rows run from the top, so the bottom corners take the larger v. The split runs from
    // the top-left corner: SDL 2.26's software renderer reads outside the texture for large quads
    // split along the other diagonal.
    mesh.AddQuad({c[1], quad.tint, {uv.x, uv.y}}, {c[2], quad.tint, {uv.z, uv.y}},
                 {c[3], quad.tint, {uv.z, uv.w}}, {c[0], quad.tint, {uv.x, uv.w}});
    return mesh;
}

Mesh TessellateLine(const LineCommand& line) {
    Mesh mesh;
    const std::size_t n = line.points.size();
    if (n < 2) return mesh;
    for (std::size_t i = 0; i < n; ++i) {
        float half = std::max(PerPoint(line.widths, i, 1.0f), 0.0f) * 0.5f;
        glm::vec4 color = PerPoint(line.colors, i, glm::vec4(1.0f));
        glm::vec2 offset = JointOffset(line.points, i, line.loop, half);
        mesh.vertices.push_back({line.points[i] + offset, color, {}});
        mesh.vertices.push_back({line.points[i] - offset, color, {}});
    }
    const int segments = static_cast<int>(line.loop ? n : n - 1);
    const int count = static_cast<int>(n);
    for (int s = 0; s < segments; ++s) {
        int a = 2 * s, b = 2 * ((s + 1) % count);
        mesh.indices.insert(mesh.indices.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
    return mesh;
}

Mesh TessellateDim(const DimCommand& dim) {
    Mesh mesh;
    const glm::vec2 lo = dim.area.min(), hi = dim.area.max();
    if (!dim.hole) {
        AddRect(mesh, lo, hi, dim.color);
        return mesh;
    }
    glm::vec2 hlo = dim.hole->min(), hhi = dim.hole->max();
    const glm::vec2 centre = dim.hole->center();
    const float radius = std::max(dim.hole->width, dim.hole->height) * 0.5f;
    if (dim.circularHole) {
        hlo = centre - glm::vec2(radius);
        hhi = centre + glm::vec2(radius);
    }
    // Bands below and above the hole over the whole width, then left and right of it.
    AddRect(mesh, lo, {hi.x, std::min(hlo.y, hi.y)}, dim.color);
    AddRect(mesh, {lo.x, std::max(hhi.y, lo.y)}, hi, dim.color);
    const float bandLo = std::max(hlo.y, lo.y), bandHi = std::min(hhi.y, hi.y);
    AddRect(mesh, {lo.x, bandLo}, {std::min(hlo.x, hi.x), bandHi}, dim.color);
    AddRect(mesh, {std::max(hhi.x, lo.x), bandLo}, {hi.x, bandHi}, dim.color);
    if (!dim.circularHole || radius <= 0.0f) return mesh;
    // Ring between the circle and its square; starting at 45 degrees puts the square's corners on
    // segment boundaries, so the ring closes the square exactly.
    constexpr int kSegments = 64;
    constexpr float kPi = 3.14159265358979f;
    auto onCircle = [&](float a) { return centre + radius * glm::vec2(std::cos(a), std::sin(a)); };
    auto onSquare = [&](float a) {
        glm::vec2 d{std::cos(a), std::sin(a)};
        return centre + radius * d / std::max(std::abs(d.x), std::abs(d.y));
    };
    for (int i = 0; i < kSegments; ++i) {
        float a0 = kPi / 4 + 2 * kPi * static_cast<float>(i) / kSegments;
        float a1 = kPi / 4 + 2 * kPi * static_cast<float>(i + 1) / kSegments;
        mesh.AddQuad({onCircle(a0), dim.color}, {onSquare(a0), dim.color}, {onSquare(a1), dim.color},
                     {onCircle(a1), dim.color});
    }
    return mesh;
}

}  // namespace engine
