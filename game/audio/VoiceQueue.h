// VoiceQueue: the order of the spoken voices, apart from playing them. A voice is said only after
// the voice before it has ended and after every sound started ahead of it (numbered by the caller:
// `soundsBefore` is the number of the last sound started when the voice was asked for). While a
// voice speaks, the music's gain slides down to kDuckGain, and back after it.
//
//   queue.Add({"狗", clip, window, true, lastSound});
//   if (auto due = queue.TakeDue(speaking || held, oldestSoundPlaying)) { play it; queue.Started(*due); }
//   music->volume = base * queue.StepDuck(speaking, dt);
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"

namespace engine {
class AudioClip;
}

class VoiceQueue {
public:
    // The music under a voice: -14 dB.
    static constexpr float kDuckGain = 0.2f;
    static constexpr float kDuckDownSeconds = 0.15f;
    static constexpr float kDuckUpSeconds = 0.6f;
    // A child tapping fast hears the latest names, not a backlog.
    static constexpr std::size_t kMaxWaiting = 4;

    struct Voice {
        std::string key;
        std::shared_ptr<engine::AudioClip> clip;
        // A voice whose owner is gone before its turn is dropped; without one it always waits.
        engine::Ref<engine::Object> owner;
        bool owned = false;
        std::uint64_t soundsBefore = 0;
    };

    // Queues `voice` unless the same owner's same key is already waiting or speaking.
    void Add(Voice voice);
    // The voice due now, taken off the queue: none while `blocked` (a voice speaks, the queue is
    // held) or while a sound numbered `oldestSoundPlaying` or lower started ahead of it still plays
    // (0: none plays).
    std::optional<Voice> TakeDue(bool blocked, std::uint64_t oldestSoundPlaying);
    void Started(Voice voice);
    // The voice speaking has ended.
    void Ended() { _current = {}; }
    // The voice speaking was cut: it goes back to the front, to be said again from its start.
    void PutBack();
    const Voice& Current() const { return _current; }
    // Moves the music's gain one frame of `dt` towards where it belongs; returns it.
    float StepDuck(bool speaking, float dt);
    float Duck() const { return _duck; }
    std::size_t Waiting() const { return _waiting.size(); }
    void Clear();

private:
    static bool Same(const Voice& a, const Voice& b) {
        return a.key == b.key && a.owned == b.owned && a.owner.Get() == b.owner.Get();
    }

    std::deque<Voice> _waiting;
    Voice _current;
    float _duck = 1.0f;
};
