/*
 * Reads an image's settings from template JSON and gives code two setters that keep the values
 * consistent. ReadProperty tries the image's own keys first and passes the rest to Graphic,
 * returning false when a value cannot be read.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/AssetResolver.h"
#include "engine/core/GameObject.h"
#include "engine/template/JsonRead.h"

namespace engine {

namespace {
// The names carry no values of their own, so they must stay in the order of Image::Type, and those
// below in the order of Image::FillMethod.
const char* const kTypeNames[] = {"Simple", "Sliced", "Tiled", "Filled"};
const char* const kFillNames[] = {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
}  // namespace

bool Image::ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) {
    if (key == "sprite") {
        if (value.is_null()) {
            sprite.reset();
            return true;
        }
        std::string path;
        if (!json::Read(value, path)) return false;
        // A missing sprite leaves the image without one; the resolver's caller logs the path.
        sprite = assets.ResolveSprite(path);
        return true;
    }
    // "type" names the component in a template, so templates give the image type as "imageType".
    if (key == "imageType" || key == "type") return json::ReadEnum(value, kTypeNames, type);
    if (key == "fillMethod") return json::ReadEnum(value, kFillNames, fillMethod);
    if (key == "fillAmount") {
        float f = 1.0f;
        if (!json::Read(value, f)) return false;
        // Goes through the setter so that a template value such as 1.5 is stored as 1.
        SetFillAmount(f);
        return true;
    }
    if (key == "fillOrigin") return json::Read(value, fillOrigin);
    if (key == "fillClockwise") return json::Read(value, fillClockwise);
    if (key == "preserveAspect") return json::Read(value, preserveAspect);
    if (key == "cover") return json::Read(value, cover);
    return Graphic::ReadProperty(key, value, assets);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    // A pixelsPerUnit of zero or less counts as 100, which also avoids dividing by zero. At 200, a
    // sprite 300 wide gives 300 * 100 / 200 = 150.
    float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.0f;
    glm::vec2 size = sprite->Size() * (100.0f / ppu);
    // The anchors are joined first because a size delta is the full size only when they coincide;
    // between spread anchors it would add to the stretched span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(size);
}

void Image::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace engine
