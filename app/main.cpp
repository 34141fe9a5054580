// kidsgame: parses the command line and runs the game (or the engine's demo scene, or the effects
// gallery) in a window or headless.
#include "app/CommandLine.h"
#include "app/DemoScene.h"
#include "app/GameScene.h"
#include "app/RunApp.h"
#include "core/StartScene.h"
#include "effects/EffectGallery.h"

int main(int argc, char** argv) {
    AppOptions options;
    if (auto exit = ParseCommandLine(argc, argv, options)) return *exit;
    if (options.gallery)
        return RunApp(options, [](const AppOptions&) {
            BuildStartSceneRoots();
            EffectGallery::Open();
        });
    if (options.demo) return RunApp(options, SetupDemoScene);
    return RunApp(options, SetupGameScene, StartGameSceneAhead);
}
