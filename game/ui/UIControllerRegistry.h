// UIControllerRegistry: registers the window controllers and UI behaviours of game/ui (and the
// exit prompt) with engine::ComponentRegistry, so that UiRoot can attach "<name>Controller" and
// templates can name "TextHint" and the effects of EffectsRegistry. UiRoot calls it before it
// creates the first window; calling it again is harmless.
//
//   UIControllerRegistry::RegisterAll();
#pragma once

class UIControllerRegistry {
public:
    UIControllerRegistry() = delete;
    static void RegisterAll();
};
