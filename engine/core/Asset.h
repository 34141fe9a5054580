// Asset types: plain data shared by std::shared_ptr between bundles, caches and the scene.
// An asset outlives the bundle it came from (unloading a bundle keeps what was taken out).
// The types live beside the objects (engine_base) so that UI, templates and platforms share them;
// decoding files into them (Texture2D::Decode, AudioClip::Decode) is engine_io's (assets/).
//
//   auto sprite = bundle->Load<engine::Sprite>("circle");
//   if (auto clip = std::dynamic_pointer_cast<engine::AudioClip>(asset)) ...
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/PixelBytes.h"

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    // Lower-case asset name inside its bundle, or the built-in resource path.
    std::string name;
    // Where it was loaded from ("ui/pic/shap.ab:circle", "Resources/Prefabs/TextHint"): for logs and dumps.
    std::string origin;
};

// RGBA8 pixels, rows from the top. Backends upload lazily and key their caches by `id`.
// A picture decoded from a file keeps the file's bytes (`encoded`, a fraction of the pixels' size),
// so that a backend holding its own copy of the pixels (a GPU texture) can let `pixels` go and
// decode them again when it needs them (ReleasePixels, DecodeAgain).
class Texture2D : public Asset {
public:
    Texture2D();
    Texture2D(int w, int h, PixelBytes rgba);
    Texture2D(int w, int h, const std::vector<std::uint8_t>& rgba);
    int width = 0;
    int height = 0;
    PixelBytes pixels;  // width * height * 4; empty while released
    std::uint64_t id = 0;              // unique for the run
    // The bytes of each pixel in B, G, R, A order instead of R, G, B, A: put so (SwapRedAndBlue) by
    // a software backend whose screen keeps that order, so that it draws straight from them.
    bool bgra = false;
    std::vector<std::uint8_t> encoded;  // the file decoded; empty for pictures made in memory

    // Decodes PNG (or any format stb_image reads); null and an error log on bad bytes.
    static std::shared_ptr<Texture2D> Decode(const std::uint8_t* data, std::size_t size, const std::string& name);
    bool hasPixels() const {
        return width > 0 && height > 0 &&
               pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
    // Lets the pixels go when they can be decoded again from `encoded`; false (keeping them) when not.
    bool ReleasePixels();
    // Makes `pixels` whole again after ReleasePixels (in RGBA order); false with an error log when the
    // file does not decode to the picture's size.
    bool DecodeAgain();
    void SwapRedAndBlue();
};

// A region of a texture with a pivot. Pixel rectangle with the origin at the top left of the texture.
class Sprite : public Asset {
public:
    std::shared_ptr<Texture2D> texture;
    glm::vec4 rect{0, 0, 0, 0};   // x, y, width, height in texture pixels
    glm::vec2 pivot{0.5f, 0.5f};  // normalised, (0,0) bottom left
    float pixelsPerUnit = 100.0f;
    // The resource path the sprite was asked for by ("UI/Pic/Shap/circle"), set by whoever resolved it.
    std::string resourcePath;

    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> texture, const std::string& name);
    glm::vec2 Size() const { return {rect.z, rect.w}; }
};

// PCM audio, interleaved signed 16-bit. `encoded` keeps the original file for backends that decode themselves.
class AudioClip : public Asset {
public:
    int channels = 1;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;
    std::vector<std::uint8_t> encoded;

    float length() const {
        return channels > 0 && sampleRate > 0
                   ? static_cast<float>(samples.size()) / static_cast<float>(channels * sampleRate)
                   : 0.0f;
    }
    // WAV (PCM 8/16-bit) or OGG Vorbis by content; null and an error log on bad bytes.
    static std::shared_ptr<AudioClip> Decode(const std::uint8_t* data, std::size_t size, const std::string& name);
};

class TextAsset : public Asset {
public:
    std::string text;  // the bytes of the file, as they are
    const std::string& bytes() const { return text; }
};

// A TrueType/OpenType font file (TTF or TTC) kept as bytes; backends open it at the sizes they need.
class Font : public Asset {
public:
    std::vector<std::uint8_t> bytes;
};

}  // namespace engine
