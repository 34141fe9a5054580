// Image: a sprite drawn over the object's rectangle, tinted by `color`.
//
//   auto* img = obj->GetComponent<engine::Image>();
//   img->sprite = resources.Load<engine::Sprite>("UI/Pic/UIStudy/apple");
//   img->SetNativeSize();                      // the rectangle takes the sprite's pixel size
//   img->type = engine::Image::Type::Filled;   // a progress bar: fillAmount 0..1
//   img->cover = true;                         // a background: fills any screen shape, undistorted
//
// An image without a sprite draws a plain rectangle of its colour.
#pragma once

#include <memory>

#include "engine/core/Asset.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public ClonableComponent<Image, Graphic> {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;  // 0..1, Filled only
    int fillOrigin = 0;       // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top
    bool fillClockwise = true;
    // The sprite keeps its shape: fitted inside the rectangle (preserveAspect), or scaled to fill
    // it with what overflows cropped, centred (cover). Cover wins when both are set.
    bool preserveAspect = false;
    bool cover = false;

    bool ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) override;

    // Sizes the rectangle to the sprite in canvas units (pixels at 100 pixels per unit).
    void SetNativeSize();
    void SetFillAmount(float amount);
};

}  // namespace engine
