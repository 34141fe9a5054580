/*
 * Holds the one shared instance, built on first use.
 */
#include "guide/CachedGuideData.h"

CachedGuideData& CachedGuideData::Instance() {
    static CachedGuideData instance;
    return instance;
}
