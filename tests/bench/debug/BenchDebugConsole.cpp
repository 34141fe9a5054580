// bench_debug_console: the console "UIDebug" on the built content with every filter on.
//   BM_AppendLogs/N        N messages logged and handed to the console's list (one frame)
//   BM_ScrollFrame/N       one scroll of the log list by a screenful over N stored messages: the
//                          frames until the next fixed step places the new items, each filled
//                          by a lookup by id
//   BM_ScrollFrameLinearFill/N  the same with a fill that filters the whole store for each item
//                          shown, as a fill by DicGetLogByType would
// Prints the ratio of the two scroll figures for each N last.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "../RatioReporter.h"
#include "BuiltGame.h"
#include "debug/DebugManager.h"
#include "debug/UIDebugController.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "ui/CustomLayout.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* kConsole = "Canvas/UIClone/UIDebug/DebugPage/DataPage/ConsolePage/";

// A console with `messages` stored and listed, built fresh for each benchmark.
struct Console {
    engine::testing::Host host;
    CustomLayoutVertical* list = nullptr;
    bool ready = false;

    explicit Console(int messages) {
        builtgame::UseBuiltContent(host);
        if (builtgame::InstallPackagedBundles()) return;
        builtgame::AddWindowParent();
        UIManager::Instance().Reset();
        builtgame::AddDriver();
        DebugManager::Instance().Init();
        if (!UIManager::Instance().GetOpenedWindow<UIDebugController>()) return;
        host.Step();
        for (const char* toggle : {"ToggleCommon", "ToggleWarning", "ToggleError"})
            host.Find(std::string(kConsole) + "ToggleGroup/" + toggle)
                ->GetComponent<engine::Toggle>()
                ->SetIsOn(true);
        list =
            host.Find(std::string(kConsole) + "SVLog/Viewport/Content")->GetComponent<CustomLayoutVertical>();
        host.Find("Canvas/UIClone/UIDebug/DebugPage")->SetActive(true);
        Append(messages);
        host.Step(2);
        ready = list != nullptr;
    }
    ~Console() {
        DebugManager::Instance().Reset();
        UIManager::Instance().Reset();
        engine::Application::SetDataPath({});
    }

    static void Append(int messages) {
        for (int i = 0; i < messages; ++i) {
            if (i % 10 == 0)
                engine::Log::Warning("音量超出范围 ", i);
            else
                engine::Log::Info("entry ", i, " of the run");
        }
    }
    // One screenful further down, wrapping at the end of the list.
    void ScrollOnce(float& y) const {
        engine::RectTransform* content = list->gameObject()->rectTransform();
        const float bottom = content->rect().height - 500.0f;
        y += 700.0f;
        if (y > bottom) y = 0.0f;
        content->SetAnchoredPosition({0.0f, y});
    }
};

void BM_AppendLogs(benchmark::State& state) {
    Console console(0);
    if (!console.ready) return state.SkipWithError("the built content is missing: build `content` first");
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        DebugManager::Instance().ClearAllLog();
        console.list->ClearAll();
        console.host.logs().Clear();
        console.host.Step();
        state.ResumeTiming();
        Console::Append(n);
        console.host.Step();  // the console takes the frame's messages
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AppendLogs)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void ScrollFrames(benchmark::State& state, bool linearFill) {
    Console console(static_cast<int>(state.range(0)));
    if (!console.ready) return state.SkipWithError("the built content is missing: build `content` first");
    if (linearFill)
        console.list->OnShowItem.AddListener([](engine::GameObject*, int id) {
            const auto logs =
                DebugManager::Instance().DicGetLogByType({LogType::Log, LogType::Warning, LogType::Error});
            benchmark::DoNotOptimize(logs.find(id));
        });
    float y = 0.0f;
    for (auto _ : state) {
        console.ScrollOnce(y);
        console.host.Step(2);  // two frames of 1/60 s always hold a fixed step
    }
}

void BM_ScrollFrame(benchmark::State& state) {
    ScrollFrames(state, false);
}
void BM_ScrollFrameLinearFill(benchmark::State& state) {
    ScrollFrames(state, true);
}
BENCHMARK(BM_ScrollFrame)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollFrameLinearFill)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStderrEnabled(false);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* n : {"1000", "100000"})
        bench::PrintRatio(reporter, std::string("BM_ScrollFrameLinearFill/") + n,
                          std::string("BM_ScrollFrame/") + n);
    benchmark::Shutdown();
    return 0;
}
