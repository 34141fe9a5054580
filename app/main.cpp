// kidsgame: parses the command line and runs the game (or the engine's demo scene) in a window
// or headless.
#include "app/CommandLine.h"
#include "app/DemoScene.h"
#include "app/GameScene.h"
#include "app/RunApp.h"

int main(int argc, char** argv) {
    AppOptions options;
    if (auto exit = ParseCommandLine(argc, argv, options)) return *exit;
    return RunApp(options, options.demo ? SceneSetup(SetupDemoScene) : SceneSetup(SetupGameScene));
}
