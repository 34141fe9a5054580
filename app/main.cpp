// kidsgame: parses the command line and runs the start scene in a window or headless.
#include "app/CommandLine.h"
#include "app/DemoScene.h"
#include "app/RunApp.h"

int main(int argc, char** argv) {
    AppOptions options;
    if (auto exit = ParseCommandLine(argc, argv, options)) return *exit;
    return RunApp(options, SetupDemoScene);
}
