/*
 * Registers the audio component and hooks one per-frame callback that finishes web requests, then
 * bundle requests, then advances audio; the callback keeps a reference to the runtime, which must
 * outlive it.
 */
#include "engine/net/IoModule.h"

#include "engine/assets/AssetBundleRequest.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/net/WebRequest.h"

namespace engine {

void RegisterIoComponents() {
    ComponentRegistry::Register<AudioSource>("AudioSource");
}

void InstallIoPhases(Runtime& runtime) {
    runtime.AddPhaseCallback(FramePhase::Io, [&runtime] {
        WebRequest::PollAll();
        AssetBundleRequest::PollAll();
        AudioBackend::Current().Update(runtime.time().unscaledDeltaTime);
    });
}

}  // namespace engine
