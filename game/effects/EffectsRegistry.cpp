/*
 * Registers seven component types under the names used to look them up, the gallery itself among
 * them.
 */
#include "effects/EffectsRegistry.h"

#include "effects/EffectGallery.h"
#include "effects/SceneBehaviours.h"
#include "effects/Slot.h"
#include "effects/TextSlot.h"
#include "engine/core/ComponentRegistry.h"

void EffectsRegistry::RegisterAll() {
    // A function-local static is initialised once, on the first call, so the lambda's
    // registrations run a single time; its return value exists only to give the static something
    // to hold.
    static const bool registered = [] {
        engine::ComponentRegistry::Register<Slot>("Slot");
        engine::ComponentRegistry::Register<TextSlot>("TextSlot");
        engine::ComponentRegistry::Register<CtrlCameraDirect>("CtrlCameraDirect");
        engine::ComponentRegistry::Register<DistanceWatcher>("DistanceWatcher");
        engine::ComponentRegistry::Register<PositionFollower>("PositionFollower");
        engine::ComponentRegistry::Register<Wheel>("Wheel");
        engine::ComponentRegistry::Register<EffectGallery>("EffectGallery");
        return true;
    }();
    (void)registered;
}
