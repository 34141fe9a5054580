/*
 * Empties both developer hooks and the current device after a test, because hooks may capture its
 * locals.
 */
#include "DebugFixture.h"

#include "ads/AdsManager.h"
#include "debug/DebugManager.h"
#include "debug/DevHooks.h"
#include "debug/LogManager.h"
#include "engine/core/Device.h"

DebugFixture::~DebugFixture() {
    DevHooks::SetResourceUpdate({});
    DevHooks::SetGallery({});
    engine::Device::SetCurrent(nullptr);
}
