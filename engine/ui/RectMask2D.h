// RectMask2D: clips its children to its rectangle (drawing and ray casts), as a scroll view's
// viewport needs. Mask is the same clip for templates that name it, with showMaskGraphic
// saying whether the object's own graphic is drawn.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public ClonableComponent<RectMask2D, Behaviour> {
public:
    bool ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) override;
};

class Mask : public ClonableComponent<Mask, RectMask2D> {
public:
    bool showMaskGraphic = true;
    bool ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) override;
};

}  // namespace engine
