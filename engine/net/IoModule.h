// IoModule: puts engine_io into a runtime.
//
//   engine::RegisterIoComponents();      // "AudioSource" for templates and AddComponent(name)
//   engine::InstallIoPhases(runtime);    // web requests and the audio clock advance every frame
//
// InstallIoPhases pumps WebRequest::PollAll() and AssetBundleRequest::PollAll() and calls
// AudioBackend::Current().Update(unscaled delta) in the frame's Io phase, just before routines,
// so a routine awaiting a request resumes in the frame it finished.
// The executable and engine::testing::Host call both once per runtime.
#pragma once

namespace engine {

class Runtime;

void RegisterIoComponents();
void InstallIoPhases(Runtime& runtime);

}  // namespace engine
