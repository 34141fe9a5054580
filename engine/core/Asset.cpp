/*
 * Numbers each texture built by these constructors from one process-wide counter, and wraps a
 * whole texture in a sprite that shares it.
 */
#include "engine/core/Asset.h"

#include <atomic>

namespace engine {

namespace {
std::uint64_t NextTextureId() {
    // Relaxed order is enough, since only the uniqueness of the number matters and no other data
    // is published through it.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

Texture2D::Texture2D() : id(NextTextureId()) {}

Texture2D::Texture2D(int w, int h, PixelBytes rgba)
    : width(w), height(h), pixels(std::move(rgba)), id(NextTextureId()) {}

Texture2D::Texture2D(int w, int h, const std::vector<std::uint8_t>& rgba)
    : width(w), height(h), pixels(rgba.begin(), rgba.end()), id(NextTextureId()) {}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture, const std::string& name) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->origin = texture->origin;
    sprite->rect = {0.0f, 0.0f, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    // Moved last, because the lines above still read the texture through this pointer.
    sprite->texture = std::move(texture);
    return sprite;
}

}  // namespace engine
