// Frame cost of the core: a 5,000-object tree with 500 ticking behaviours and 300 running tweens,
// and the resumption of 10,000 routines waiting for the next frame.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace {

// Measures whole calls to Runtime::Frame at a fixed step of 1/60 s, so every iteration advances
// game time equally however long it really takes. Each benchmark constructs its own Runtime before
// creating objects, and does its setup outside the timed loop. One load moves leaves by behaviours
// and tweens; the other two hang routines on a single object, either waking every frame or staying
// asleep.
class Spinner : public engine::Behaviour {
public:
    void Update() override {
        glm::vec3 p = transform().localPosition();
        p.x += engine::Time::deltaTime() * 0.001f;
        transform().SetLocalPosition(p);
    }
};

struct Host : engine::Behaviour {};

// 50 roots x 10 children x 9 grandchildren + the roots and children = 5,050 objects.
void BuildScene(std::vector<engine::GameObject*>& leaves) {
    // Only the 4,500 grandchildren go into leaves, so callers' indices must stay below that.
    for (int r = 0; r < 50; ++r) {
        engine::GameObject* root = engine::GameObject::Create("Root" + std::to_string(r));
        for (int c = 0; c < 10; ++c) {
            engine::GameObject* child = engine::GameObject::Create("Child" + std::to_string(c), root);
            for (int g = 0; g < 9; ++g)
                leaves.push_back(engine::GameObject::Create("Leaf" + std::to_string(g), child));
        }
    }
}

void BM_FrameOfBusyScene(benchmark::State& state) {
    engine::LogCapture quiet;
    engine::Runtime runtime;
    std::vector<engine::GameObject*> leaves;
    BuildScene(leaves);
    // The last index is 499 * 9 = 4491.
    for (int i = 0; i < 500; ++i) leaves[static_cast<size_t>(i * 9)]->AddComponent<Spinner>();
    // Indices run from 1 to 4486 and are never multiples of 3, so no tween shares a leaf with a
    // Spinner. Without endless loops the tweens would end after 5 s, or 300 frames, and later
    // iterations would time a lighter scene.
    for (int i = 0; i < 300; ++i)
        engine::Tween::Move(leaves[static_cast<size_t>(i * 15 + 1)], {1, 2, 0}, 5.0f)
            ->SetLoops(-1, engine::LoopType::Yoyo);
    // Keeps first-frame work out of the timing.
    runtime.Frame(1.0f / 60.0f);
    for (auto _ : state) runtime.Frame(1.0f / 60.0f);
    state.counters["tweens"] = engine::Tween::PlayingCount();
}
BENCHMARK(BM_FrameOfBusyScene)->Unit(benchmark::kMicrosecond);

// Never finishes, so the load stays constant; resumed must outlive the frames that run it.
engine::Routine EveryFrame(std::int64_t* resumed) {
    for (;;) {
        co_await engine::NextFrame{};
        ++*resumed;
    }
}

void BM_ResumeWaitingRoutines(benchmark::State& state) {
    engine::LogCapture quiet;
    engine::Runtime runtime;
    Host* host = engine::GameObject::Create("Driver")->AddComponent<Host>();
    std::int64_t resumed = 0;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) host->StartRoutine(EveryFrame(&resumed));
    for (auto _ : state) runtime.Frame(1.0f / 60.0f);
    // Counts actual resumptions, giving a rate per routine rather than per frame.
    state.SetItemsProcessed(resumed);
}
BENCHMARK(BM_ResumeWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

engine::Routine LongWait() {
    // At 1/60 s a frame, this wait takes about 60 million frames.
    co_await engine::WaitForSeconds{1e6f};
}

// Routines whose wait is not over cost only the check.
void BM_CheckSleepingRoutines(benchmark::State& state) {
    engine::LogCapture quiet;
    engine::Runtime runtime;
    Host* host = engine::GameObject::Create("Driver")->AddComponent<Host>();
    for (int i = 0; i < 10000; ++i) host->StartRoutine(LongWait());
    for (auto _ : state) runtime.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_CheckSleepingRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
