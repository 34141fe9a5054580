#include "engine/net/IoModule.h"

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
    runtime.AddPhaseCallback(FramePhase::UiEvents, [&runtime] {
        WebRequest::PollAll();
        AudioBackend::Current().Update(runtime.time().unscaledDeltaTime);
    });
}

}  // namespace engine
