// SdlTextureCache: the SDL textures of the Texture2D assets a renderer has drawn, uploaded on
// first use and keyed by Texture2D::id; a texture whose asset is gone is freed by DropUnused().
//
//   SDL_Texture* t = cache.Get(sprite->texture);   // null (and one error log) if SDL refuses it
//   cache.DropUnused();                             // once a frame
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture2D;

class SdlTextureCache {
public:
    explicit SdlTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    SDL_Texture* Get(const std::shared_ptr<Texture2D>& texture);
    void DropUnused();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture2D> source;
        SDL_Texture* texture = nullptr;  // null: the upload failed, do not retry every frame
    };
    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace engine
