/*
 * Keeps the one record of completed guides in the current runtime's state.
 */
#include "guide/CachedGuideData.h"
#include "engine/core/Services.h"

CachedGuideData& CachedGuideData::Instance() {
    return engine::RuntimeState<CachedGuideData>();
}
