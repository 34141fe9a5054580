// kidsgame: parses the command line and runs the game (or the engine's demo scene, or the effects
// gallery) in a window or headless.
#include "app/CommandLine.h"
#include "app/DemoScene.h"
#include "app/GameScene.h"
#include "app/RunApp.h"
#include "core/StartScene.h"
#include "effects/EffectGallery.h"
#if defined(__EMSCRIPTEN__)
#include "app/web/RunWebApp.h"
#endif

int main(int argc, char** argv) {
    AppOptions options;
    if (auto exit = ParseCommandLine(argc, argv, options)) return *exit;
    if (options.gallery)
        return RunApp(options, [](const AppOptions&) {
            BuildStartSceneRoots();
            EffectGallery::Open();
        });
    if (options.demo) return RunApp(options, SetupDemoScene);
#if defined(__EMSCRIPTEN__)
    return RunWebApp(options, SetupGameScene, StartGameSceneAhead);
#else
    return RunApp(options, SetupGameScene, StartGameSceneAhead);
#endif
}
