// ScreenComponents: makes every component of the screens (the windows of ui/, shell/, guide/,
// activities/ and ads/, the UI behaviours and the effects that templates name) known to
// engine::ComponentRegistry by its class name. UiRoot attaches "<window>Controller" by that name
// and UIManager finds a window by it, so both call it; the game's own RegisterGameComponents()
// (core/) adds the driver, the loading window, the console and the autoplay on top. Calling it
// again is harmless.
//
//   RegisterScreenComponents();
#pragma once

void RegisterScreenComponents();
