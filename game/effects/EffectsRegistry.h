// EffectsRegistry: registers the effect cards and the small scene behaviours with
// engine::ComponentRegistry, so that templates can name them ("Slot", "TextSlot",
// "CtrlCameraDirect", "DistanceWatcher", "PositionFollower", "Wheel"). Calling it again is harmless.
#pragma once

class EffectsRegistry {
public:
    EffectsRegistry() = delete;
    static void RegisterAll();
};
