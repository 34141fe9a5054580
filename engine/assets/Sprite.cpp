/*
 * Wraps a whole texture as a sprite whose rect covers it from corner to corner.
 */
#include "engine/assets/Asset.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture, const std::string& name) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->origin = texture->origin;
    sprite->rect = {0.0f, 0.0f, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    // Moved last, since the lines above still read through this pointer.
    sprite->texture = std::move(texture);
    return sprite;
}

}  // namespace engine
