/*
 * Reads template settings for the two clipping components; Mask takes its own key and passes the
 * others to RectMask2D, which handles "enabled" and leaves the rest to Behaviour.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/template/JsonRead.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool RectMask2D::ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) {
    if (key == "enabled") return ReadEnabledProperty(*this, key, value);
    return Behaviour::ReadProperty(key, value, assets);
}

bool Mask::ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) {
    if (key == "showMaskGraphic") return json::Read(value, showMaskGraphic);
    return RectMask2D::ReadProperty(key, value, assets);
}

}  // namespace engine
