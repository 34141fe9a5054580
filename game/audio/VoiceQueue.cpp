/*
 * Holds the waiting voices in order and the one speaking beside them; a voice taken by TakeDue
 * counts as speaking only once Started is given it.
 */
#include "audio/VoiceQueue.h"

#include <algorithm>
#include <utility>

void VoiceQueue::Add(Voice voice) {
    if (Same(_current, voice)) return;
    for (const Voice& waiting : _waiting)
        if (Same(waiting, voice)) return;
    _waiting.push_back(std::move(voice));
    // Past the bound the oldest goes: what was just done is what the child waits to hear.
    while (_waiting.size() > kMaxWaiting) _waiting.pop_front();
}

std::optional<VoiceQueue::Voice> VoiceQueue::TakeDue(bool blocked, std::uint64_t oldestSoundPlaying) {
    // Runs even while blocked, so dead owners' voices free their places. `owned` tells a lost
    // owner from none.
    std::erase_if(_waiting, [](const Voice& v) { return v.owned && !v.owner; });
    if (blocked || _waiting.empty()) return std::nullopt;
    // A voice asked for after sound 5 waits while 5 plays, but not for 6.
    if (oldestSoundPlaying != 0 && oldestSoundPlaying <= _waiting.front().soundsBefore) return std::nullopt;
    Voice due = std::move(_waiting.front());
    _waiting.pop_front();
    return due;
}

void VoiceQueue::Started(Voice voice) {
    _current = std::move(voice);
}

void VoiceQueue::PutBack() {
    if (_current.key.empty()) return;
    // Zero lies below every sound number, so the repeat waits for no sound.
    _current.soundsBefore = 0;
    _waiting.push_front(std::move(_current));
    _current = {};
}

float VoiceQueue::StepDuck(bool speaking, float dt) {
    const float span = 1.0f - kDuckGain;
    const float step = span * std::max(dt, 0.0f) / (speaking ? kDuckDownSeconds : kDuckUpSeconds);
    _duck = speaking ? std::max(kDuckGain, _duck - step) : std::min(1.0f, _duck + step);
    return _duck;
}

void VoiceQueue::Clear() {
    _waiting.clear();
    _current = {};
    _duck = 1.0f;
}
