#include "engine/audio/AudioBackend.h"

#include "engine/audio/RecordingAudioBackend.h"

namespace engine {

namespace {
std::unique_ptr<AudioBackend>& Installed() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}
}  // namespace

AudioBackend& AudioBackend::Current() {
    auto& backend = Installed();
    if (!backend) backend = std::make_unique<RecordingAudioBackend>();
    return *backend;
}

std::unique_ptr<AudioBackend> AudioBackend::SetCurrent(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<RecordingAudioBackend>();
    auto previous = std::move(Installed());
    Installed() = std::move(backend);
    return previous;
}

}  // namespace engine
