/*
 * Starts the page's one run of the game and steps it from the browser's frame callback, while
 * exported C functions let the page drive it. Lines parsed by kidsgame_script go into a queue that
 * the run's script feed shares, and what the run writes gathers in one stream until
 * kidsgame_output takes it. The functions that use the run reach it through one pointer, set by
 * RunWebApp, and answer with a default before that.
 */
#include "app/web/RunWebApp.h"

#include <emscripten.h>

#include <deque>
#include <memory>
#include <sstream>
#include <string>

#include "app/automation/InputScript.h"
#include "app/automation/SceneDump.h"
#include "app/automation/ScriptFeed.h"
#include "app/automation/ScriptRunner.h"
#include "engine/backend/web/WebPlatform.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/WriteFileAtomically.h"

namespace {

// The one run of this page, and what the automation functions share with it.
struct WebRun {
    AppRun run;
    std::shared_ptr<std::deque<ScriptCommand>> queue = std::make_shared<std::deque<ScriptCommand>>();
    std::ostringstream output;
    int lineNumber = 0;
    bool running = false;
    std::string reply;  // what the last exported call returned, kept alive for the page to read
};

WebRun* current = nullptr;

EM_JS(void, OpenInNewTab, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });

void Frame() {
    WebRun& web = *current;
    const std::optional<int> end = web.run.Frame();
    if (!end) return;
    if (*end == ScriptRunner::kExitStepFailed || *end == ScriptRunner::kExitBadScript) {
        // The page keeps playing: the failure is told to the driver and the rest of its lines dropped.
        web.output << "FAILED " << *end << '\n';
        // This empties the shared deque instead of replacing it, so the new feed and
        // kidsgame_script go on using the same one.
        web.queue->clear();
        web.run.RestartScript(ScriptFeed::FromQueue(web.queue));
        return;
    }
    web.run.Finish(*end);
    web.running = false;
    emscripten_cancel_main_loop();
    engine::Log::Info("The game has ended");
}

}  // namespace

int RunWebApp(const AppOptions& given, const SceneSetup& setup, const SceneSetup& ahead) {
    AppOptions options = given;
    options.headless = false;
    engine::Application::SetDataPath(kWebAppFolder);
    if (options.dataDir.empty()) options.dataDir = kWebDataFolder;
    // IndexedDB keeps only what is handed to it: every durable write is followed by a store.
    engine::SetDurableWriteHook([] { EM_ASM({ if (Module['kidsgameStore']) Module['kidsgameStore'](); }); });
    engine::Application::SetOpenUrlHandler([](const std::string& url) { OpenInNewTab(url.c_str()); });
    // It is static because this function returns while the browser goes on calling Frame, which
    // needs the run.
    static WebRun web;
    current = &web;
    if (auto failed = web.run.Start(options, setup, ahead, ScriptFeed::FromQueue(web.queue), &web.output))
        return *failed;
    web.running = true;
    // The 0 asks for the browser's own animation frame timing, and false lets the call return, so
    // the return below is reached.
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}

extern "C" {

EMSCRIPTEN_KEEPALIVE int kidsgame_ready() {
    return current && current->running ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* kidsgame_script(const char* line) {
    if (!current) return "the game has not started";
    ParsedLine parsed = ParseScriptLine(line ? line : "", ++current->lineNumber);
    current->reply = parsed.error;
    if (parsed.error.empty() && parsed.command) current->queue->push_back(std::move(*parsed.command));
    // The pointer holds only until the next call that sets reply, so the page must copy the text
    // before then.
    return current->reply.c_str();
}

EMSCRIPTEN_KEEPALIVE int kidsgame_idle() {
    // Both must be done: the queue may hold lines not yet taken, and commands already taken may
    // still need frames.
    return !current || (current->queue->empty() && current->run.ScriptIdle()) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* kidsgame_output() {
    if (!current) return "";
    current->reply = current->output.str();
    current->output.str({});
    return current->reply.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* kidsgame_dump() {
    if (!current || !current->running) return "{}";
    const engine::LogCapture* logs = current->run.logs();
    current->reply = DumpScene(current->run.runtime(), logs ? logs->Messages() : std::vector<engine::LogMessage>{})
                         .dump();
    return current->reply.c_str();
}

EMSCRIPTEN_KEEPALIVE void kidsgame_back() {
    engine::WebPlatform::PressBack();
}

}  // extern "C"
