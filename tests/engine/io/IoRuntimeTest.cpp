/*
 * Runs web requests and audio sources inside a real runtime, where frames drive both.
 * InstallIoPhases has to be called on the runtime before frames can move requests and sounds on. A
 * routine starts a request and waits on it, later frames resume it, and destroying its object ends
 * both; the audio test steps the clock by frames in the same way.
 */
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "IoTestSupport.h"
#include "engine/core/Asset.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/net/IoModule.h"
#include "engine/net/WebRequest.h"

using namespace iotest;

namespace {

class Fetcher : public engine::Behaviour {
public:
    // The url is taken by value because the routine outlives the call that starts it. The request
    // is a local of the coroutine, so it goes when the routine is destroyed, and the two fields
    // are set only after the wait is over.
    engine::Routine Fetch(std::string url) {
        auto request = engine::WebRequest::Get(std::move(url), 5.0f);
        co_await request;
        result = request->text();
        finished = true;
    }
    std::string result;
    bool finished = false;
};

// Frames until `until` holds, for at most 30 s of wall time: a loaded machine answers late.
void RunFrames(engine::Runtime& runtime, const std::function<bool()>& until) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!until() && std::chrono::steady_clock::now() < deadline) {
        // Game time moves 1/60 s per frame whatever the wall clock does. When the deadline passes
        // this simply returns, so callers check their condition again afterwards.
        runtime.Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

TEST(IoRuntime, RoutineAwaitingARequestResumesOnceItIsDone) {
    // Declared before the runtime and so destroyed after it: the server outlives requests still
    // running.
    LoopbackServer server([](httplib::Server& s) {
        s.Get("/hello",
              [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
    });
    engine::Runtime runtime;
    engine::InstallIoPhases(runtime);
    auto* fetcher = engine::GameObject::Create("Fetcher")->AddComponent<Fetcher>();
    fetcher->StartRoutine(fetcher->Fetch(server.Url("/hello")));
    EXPECT_FALSE(fetcher->finished);
    RunFrames(runtime, [&] { return fetcher->finished; });
    EXPECT_TRUE(fetcher->finished);
    EXPECT_EQ(fetcher->result, "hi");
}

TEST(IoRuntime, HostDestroyedWhileItsRequestIsInFlightCancelsTheRequest) {
    LoopbackServer server([](httplib::Server& s) {
        s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            res.set_content("late", "text/plain");
        });
    });
    engine::Runtime runtime;
    engine::InstallIoPhases(runtime);
    auto* host = engine::GameObject::Create("Fetcher");
    auto* fetcher = host->AddComponent<Fetcher>();
    fetcher->StartRoutine(fetcher->Fetch(server.Url("/slow")));
    runtime.Frame(1.0f / 60.0f);
    // The handler sleeps 300 ms, so one frame cannot have brought the answer.
    EXPECT_EQ(engine::WebRequest::InFlight(), 1);
    engine::GameObject::DestroyImmediate(host);
    // The count drops within DestroyImmediate, with no further frame.
    EXPECT_EQ(engine::WebRequest::InFlight(), 0);
    // Frames on past the server's answer: nothing may resume for the destroyed host.
    const auto answered = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    RunFrames(runtime, [&] { return std::chrono::steady_clock::now() > answered; });
}

TEST(IoRuntime, AudioSourceFollowsItsObjectAndTheRuntimeClock) {
    engine::RegisterIoComponents();
    engine::Runtime runtime;
    auto& rec = engine::RecordingAudioBackend::Install();  // the runtime's backend
    engine::InstallIoPhases(runtime);
    auto* obj = engine::GameObject::Create("Sound");
    // Switched off before the source is added, so that the clip and playOnAwake are in place when
    // it first becomes active.
    obj->SetActive(false);
    auto* source = dynamic_cast<engine::AudioSource*>(obj->AddComponent("AudioSource"));
    ASSERT_TRUE(source);
    source->clip = std::make_shared<engine::AudioClip>();
    source->clip->name = "jingle";
    source->clip->sampleRate = 100;
    source->clip->samples.assign(50, 0);  // half a second
    source->playOnAwake = true;
    obj->SetActive(true);
    ASSERT_EQ(rec.Playing().size(), 1u);
    EXPECT_EQ(rec.Playing()[0].clipName, "jingle");

    for (int i = 0; i < 40; ++i) runtime.Frame(1.0f / 60.0f);  // two thirds of a second
    EXPECT_FALSE(source->isPlaying());
    // The voice ran out after 0.5 s and was not cut off.
    EXPECT_FALSE(rec.plays()[0].stopped);

    // A loop does not end by itself, so the stopped flag below can come only from switching the
    // object off.
    source->loop = true;
    source->Play();
    obj->SetActive(false);
    EXPECT_TRUE(rec.plays()[1].stopped);
}
