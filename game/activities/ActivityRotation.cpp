/*
 * Looks the rotation up among the host's modules on each call, keeping no pointer.
 */
#include "activities/ActivityRotation.h"

#include "host/GameHost.h"

ActivityRotation* ActivityRotation::Running() {
    return GameHost::Instance().FindModule<ActivityRotation>();
}
