// GuideHole: a dim over its own rectangle (stretch it over the canvas) with a see-through hole
// around a target. It takes every press except those inside the hole, which reach what lies
// under it.
//
//   auto* dim = guide->AddComponent<engine::GuideHole>();
//   dim->color = {0, 0, 0, 100.0f / 255.0f};
//   dim->target = btnStart->rectTransform();   // the hole follows the target's rectangle
//   dim->sizeChange = {20, 20};                // shrinks the hole (negative grows it)
//   dim->shape = engine::GuideHole::Shape::Circle;
//
// Without a target the hole is `holeRect`, in this object's local space.
#pragma once

#include "engine/template/TemplateLinks.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectRef.h"

namespace engine {

class GuideHole : public ClonableComponent<GuideHole, Graphic>, public TemplateLinks {
public:
    enum class Shape { Rect, Circle };

    GuideHole() { color = {0.0f, 0.0f, 0.0f, 100.0f / 255.0f}; }

    Shape shape = Shape::Rect;
    RectRef target;
    glm::vec2 sizeChange{0.0f};
    Rect holeRect;

    bool ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) override;
    void ResolveLinks(const GameObject& templateRoot) override;
    void RemapRefs(const CloneMap& map) override;

    // The hole in this object's local space (the target's bounds when there is a target).
    Rect HoleRect() const;
    bool InsideHole(glm::vec2 local) const;
    bool HitsLocalPoint(glm::vec2 local) const override;
};

}  // namespace engine
