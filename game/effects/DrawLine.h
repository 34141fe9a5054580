// DrawLine: polylines on screen through the engine's line component: one main line with an
// optional arrowhead, and one continuous line that later calls reuse. Every line runs from red
// at its start to blue at its end; points are world positions.
//
//   DrawLine::Instance().Init(container);                         // lines go under it
//   DrawLine::Instance().DrawLineByPoints(points, 0.08f, 0.04f, true);   // arrow tip at points[0]
//   DrawLine::Instance().ClearLine();
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "effects/LineTemplate.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine

namespace engine {
class Services;
}

class DrawLine {
    friend class engine::Services;  // made once per runtime

public:
    static constexpr const char* kTemplatePath = "Prefabs/LineRenderer";

    static DrawLine& Instance();

    void Init(engine::GameObject* container);
    // Clears the lines, then draws the points (two at least) with widths from `startWidth` to
    // `endWidth`; the arrow narrows from 4 * endWidth at the third point to a tip at the first.
    void DrawLineByPoints(const std::vector<glm::vec3>& points, float startWidth, float endWidth,
                          bool needArrow);
    // Moves the continuous line onto the points (two at least), making it on first use; its
    // widths are those of the call that made it.
    void DrawLineContinuous(const std::vector<glm::vec3>& points, float startWidth, float endWidth);
    void ClearLine();

    engine::LineRenderer* MainLine() const { return _lineRendererMain.Get(); }
    engine::LineRenderer* ArrowLine() const { return _lineRendererArrow.Get(); }
    engine::LineRenderer* ContinuousLine() const { return _LineRendererCustain.Get(); }

private:
    DrawLine() = default;
    engine::LineRenderer* NewLine(float startWidth, float endWidth) const;

    LineTemplate _lineRandererObj;
    engine::Ref<engine::GameObject> _lineContainer;
    engine::Ref<engine::LineRenderer> _lineRendererMain;
    engine::Ref<engine::LineRenderer> _lineRendererArrow;
    engine::Ref<engine::LineRenderer> _LineRendererCustain;
};
