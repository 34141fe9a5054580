/*
 * Keeps one backend per runtime in RuntimeState and makes a recording one on first use, so Current
 * can return a reference without a null case.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Services.h"

namespace engine {

namespace {
struct InstalledBackend {
    std::unique_ptr<AudioBackend> backend;
};
std::unique_ptr<AudioBackend>& Installed() {
    return RuntimeState<InstalledBackend>().backend;
}
}  // namespace

AudioBackend& AudioBackend::Current() {
    auto& backend = Installed();
    if (!backend) backend = std::make_unique<RecordingAudioBackend>();
    return *backend;
}

std::unique_ptr<AudioBackend> AudioBackend::SetCurrent(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<RecordingAudioBackend>();
    // The old backend is moved out before its slot is overwritten, so the caller decides when it
    // is destroyed.
    auto previous = std::move(Installed());
    Installed() = std::move(backend);
    return previous;
}

}  // namespace engine
