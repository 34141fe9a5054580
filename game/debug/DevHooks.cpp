/*
 * Keeps one replaceable callback for each developer facility and runs it on request. Setting a
 * hook again replaces the earlier one, and setting an empty function makes the facility
 * unavailable again.
 */
#include "debug/DevHooks.h"

#include "engine/core/Log.h"

namespace {
// The static is built on first use, so a hook may be registered even during another file's static
// initialisation.
DevHooks::ResourceUpdate& UpdateHook() {
    static DevHooks::ResourceUpdate hook;
    return hook;
}
DevHooks::Gallery& GalleryHook() {
    static DevHooks::Gallery hook;
    return hook;
}
}  // namespace

void DevHooks::SetResourceUpdate(ResourceUpdate hook) {
    UpdateHook() = std::move(hook);
}
void DevHooks::SetGallery(Gallery hook) {
    GalleryHook() = std::move(hook);
}

bool DevHooks::RunResourceUpdate(const std::string& serverUrl) {
    if (!UpdateHook()) {
        engine::Log::Warning("GM: the resource update is not available in this build");
        return false;
    }
    UpdateHook()(serverUrl);
    return true;
}

bool DevHooks::OpenGallery() {
    if (!GalleryHook()) {
        engine::Log::Warning("GM: the effects gallery is not available in this build");
        return false;
    }
    GalleryHook()();
    return true;
}
