// Graphic: the base of everything the UI draws and ray-casts (Image, Text, GuideHole).
//
//   auto* img = obj->GetComponent<engine::Image>();
//   img->color.a = 0.5f;          // the colour the content asked for
//   img->raycastTarget = false;   // clicks go to what lies under it
//
// `tint` is what Selectable transitions (pressed, disabled) multiply in; the draw list uses
// DrawColor() so a button press never overwrites the colour a game set.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"

namespace engine {

class Canvas;

class Graphic : public Behaviour {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;
    glm::vec4 tint{1.0f};

    glm::vec4 DrawColor() const { return color * tint; }
    RectTransform* rectTransform() const;
    // The nearest Canvas on this object or above it; null when the graphic is not under one.
    Canvas* canvas() const;
    // A ray-cast at a point in this object's local space hits it (the rectangle by default).
    virtual bool HitsLocalPoint(glm::vec2 local) const;

    bool ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) override;
};

// Shared by the components that have an `enabled` flag in templates.
bool ReadEnabledProperty(Behaviour& self, std::string_view key, const nlohmann::json& value);

}  // namespace engine
