/*
 * Keeps up to three line objects, cloned from one template: a main line, its arrow and a
 * continuous line. Init must come first, as it supplies the container and the template.
 * DrawLineByPoints starts by clearing all three, so it also removes the continuous line, whereas
 * DrawLineContinuous leaves the other two alone.
 */
#include "effects/DrawLine.h"

#include "engine/anim/LineRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"

namespace {
constexpr glm::vec4 kStartColor{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kEndColor{0.0f, 0.0f, 1.0f, 1.0f};

// Removes the line's whole object, not just the component. The emptied reference is what makes
// DrawLineContinuous create a new line next time.
void Destroy(engine::Ref<engine::LineRenderer>& line) {
    if (line) engine::GameObject::Destroy(line->gameObject());
    line = nullptr;
}
}  // namespace

DrawLine& DrawLine::Instance() {
    return engine::RuntimeState<DrawLine>();
}

// Lines drawn earlier stay under their old container; the new one counts from the next clone on.
void DrawLine::Init(engine::GameObject* container) {
    _lineContainer = container;
    _lineRandererObj = LineTemplate(kTemplatePath);
}

// Null when the template gives no clone, and callers then stop without drawing.
engine::LineRenderer* DrawLine::NewLine(float startWidth, float endWidth) const {
    engine::LineRenderer* line = _lineRandererObj.Clone(_lineContainer.Get());
    if (!line) return nullptr;
    line->startColor = kStartColor;
    line->endColor = kEndColor;
    line->startWidth = startWidth;
    line->endWidth = endWidth;
    return line;
}

void DrawLine::DrawLineByPoints(const std::vector<glm::vec3>& points, float startWidth, float endWidth,
                                bool needArrow) {
    ClearLine();
    if (points.size() < 2) return;
    engine::LineRenderer* main = NewLine(startWidth, endWidth);
    if (!main) return;
    main->SetPositionCount(static_cast<int>(points.size()));
    main->SetPositions(points);
    _lineRendererMain = main;
    if (!needArrow) return;
    engine::LineRenderer* arrow = NewLine(endWidth * 4.0f, endWidth);
    if (!arrow) return;
    arrow->SetPositionCount(2);
    if (points.size() >= 3) {
        arrow->SetPosition(0, points[2]);
        arrow->SetPosition(1, points[0]);
    }
    _lineRendererArrow = arrow;
}

void DrawLine::DrawLineContinuous(const std::vector<glm::vec3>& points, float startWidth, float endWidth) {
    if (points.size() < 2) return;
    if (!_LineRendererCustain) _LineRendererCustain = NewLine(startWidth, endWidth);
    if (!_LineRendererCustain) return;
    _LineRendererCustain->SetPositionCount(static_cast<int>(points.size()));
    _LineRendererCustain->SetPositions(points);
}

void DrawLine::ClearLine() {
    Destroy(_lineRendererMain);
    Destroy(_lineRendererArrow);
    Destroy(_LineRendererCustain);
}
