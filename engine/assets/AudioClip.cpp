/*
 * Turns the bytes of a sound file into an AudioClip that holds the decoded samples along with a
 * copy of the encoded bytes. Data starting with "OggS" goes to stb_vorbis and everything else to
 * the WAV decoder; a failure in either is logged with the clip's name and gives null.
 */
#include <cstdlib>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/core/Asset.h"
#include "engine/assets/WavDecoder.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::shared_ptr<AudioClip> DecodeOgg(const std::uint8_t* data, std::size_t size, const std::string& name) {
    // stb_vorbis takes the length as an int, so a larger size would not survive the cast below.
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        Log::Error("AudioClip '", name, "': file too large");
        return nullptr;
    }
    int channels = 0, rate = 0;
    short* output = nullptr;
    const int frames = stb_vorbis_decode_memory(data, static_cast<int>(size), &channels, &rate, &output);
    if (frames < 0 || !output || channels <= 0 || rate <= 0) {
        std::free(output);
        Log::Error("AudioClip '", name, "': cannot decode the Ogg Vorbis stream");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->channels = channels;
    clip->sampleRate = rate;
    // The frame count is per channel and the samples are interleaved: 1000 stereo frames give 2000
    // samples.
    clip->samples.assign(output,
                         output + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    // stb_vorbis allocates the output with malloc and leaves it to the caller to free.
    std::free(output);
    return clip;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Decode(const std::uint8_t* data, std::size_t size,
                                             const std::string& name) {
    std::shared_ptr<AudioClip> clip;
    if (data && size >= 4 && std::memcmp(data, "OggS", 4) == 0) {
        clip = DecodeOgg(data, size, name);
    } else {
        WavData wav;
        std::string why;
        if (!DecodeWav(data, size, wav, why)) {
            Log::Error("AudioClip '", name, "': ", why);
            return nullptr;
        }
        clip = std::make_shared<AudioClip>();
        clip->channels = wav.channels;
        clip->sampleRate = wav.sampleRate;
        clip->samples = std::move(wav.samples);
    }
    if (!clip) return nullptr;
    clip->name = name;
    clip->encoded.assign(data, data + size);
    return clip;
}

}  // namespace engine
