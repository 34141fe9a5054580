// GameComponents: makes every component of the game known to engine::ComponentRegistry by its
// class name, as engine::RegisterUiComponents() does for the engine's: the screens' components
// (RegisterScreenComponents, ui/) and those of this layer (the driver, the loading window, the
// console, the autoplay). The start scene calls it. Calling it again is harmless.
//
//   RegisterGameComponents();
#pragma once

void RegisterGameComponents();
