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
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The frame loop of this build: the browser's animation frames, or the program's own.
int Run(const AppOptions& options, const SceneSetup& setup, const SceneSetup& ahead = {}) {
#if defined(__EMSCRIPTEN__)
    return RunWebApp(options, setup, ahead);
#else
    return RunApp(options, setup, ahead);
#endif
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Decoded pictures are large buffers that come and go with the windows: each is mapped on its
    // own and given back to the system when freed, instead of left in the heap, where freed room
    // stays counted and the next pictures do not always fit (the memory then grows run after run).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    AppOptions options;
    if (auto exit = ParseCommandLine(argc, argv, options)) {
#if defined(__EMSCRIPTEN__)
        // The page's address named flags the game does not take (said above): it starts without them.
        options = AppOptions{};
#else
        return *exit;
#endif
    }
    if (options.gallery)
        return Run(options, [](const AppOptions&) {
            BuildStartSceneRoots();
            EffectGallery::Open();
        });
    if (options.demo) return Run(options, SetupDemoScene);
    return Run(options, SetupGameScene, StartGameSceneAhead);
}
