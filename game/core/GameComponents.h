// GameComponents: makes every component of the game (the window controllers, the driver, the
// autoplay, the UI behaviours and effects that templates name) known to engine::ComponentRegistry
// by its class name, as engine::RegisterUiComponents() does for the engine's. UiRoot attaches
// "<window>Controller" by that name, and UIManager finds a window by its controller's name.
// The start scene calls it; UiRoot and UIManager call it too, so that nothing depends on who
// came first. Calling it again is harmless.
//
//   RegisterGameComponents();
#pragma once

void RegisterGameComponents();
