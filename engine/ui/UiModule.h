// UiModule: makes every engine_ui component known to the ComponentRegistry by class name, for
// templates and GameObject::AddComponent("Image"). The executable calls it once at start-up
// (engine::testing::Host does it too); calling it again is harmless.
//
//   engine::RegisterUiComponents();
//
// Nothing else needs installing: an enabled EventSystem runs itself in the UiEvents phase and
// an enabled root Canvas sizes itself and runs the layout groups under it in the Layout phase.
#pragma once

namespace engine {

void RegisterUiComponents();

class Runtime;
// Earlier start-up code installs the UI phases by hand; the components do it themselves now.
inline void InstallUiPhases(Runtime&) {}

}  // namespace engine
