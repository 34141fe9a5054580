// LineRenderer: a polyline with a width and a colour along it; the draw list strokes it.
//
//   auto* line = obj->GetComponent<engine::LineRenderer>();
//   line->startColor = {1, 0, 0, 1}; line->endColor = {0, 0, 1, 1};
//   line->startWidth = 0.2f; line->endWidth = 0.05f;
//   line->positionCount(points.size());  line->SetPositions(points);
//
// Width: widthCurve (over 0..1 of the line) times widthMultiplier when the curve has keys, else
// a lerp of startWidth to endWidth. Colour: the gradient when it has keys, else startColor to
// endColor. Points are world positions with useWorldSpace, else local to the object.
#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Gradient.h"
#include "engine/core/Component.h"

namespace engine {

class LineRenderer : public ClonableComponent<LineRenderer, Behaviour> {
public:
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    AnimationCurve widthCurve;
    float widthMultiplier = 1.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    Gradient colorGradient;
    bool useWorldSpace = true;
    bool loop = false;
    int sortingOrder = 0;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count);  // new points are at the origin
    void SetPosition(int index, const glm::vec3& p);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<glm::vec3>& points);
    const std::vector<glm::vec3>& positions() const { return positions_; }

    // At t in 0..1 along the line (by point index).
    float WidthAt(float t) const;
    glm::vec4 ColorAt(float t) const;
    // The points in world space.
    std::vector<glm::vec3> WorldPositions() const;

    bool ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) override;

private:
    std::vector<glm::vec3> positions_;
};

}  // namespace engine
