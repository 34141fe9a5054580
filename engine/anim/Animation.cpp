/*
 * Keeps a clock for one clip and poses the object from it. Start may begin playback, and Update
 * passes each frame's time to Advance, which stops a clip that does not loop at its end.
 */
#include "engine/anim/Animation.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Animation::Play() {
    if (!clip) return;
    playing_ = true;
    time_ = 0.0f;
    // Applies the first pose at once rather than at the next update. Calling Play again restarts
    // from zero.
    if (gameObject()) clip->SampleAnimation(*gameObject(), 0.0f);
}

void Animation::Stop() {
    // The clock and the current pose stay as they are.
    playing_ = false;
}

void Animation::Advance(float dt) {
    if (!playing_ || !clip || !gameObject()) return;
    time_ += dt;
    clip->SampleAnimation(*gameObject(), time_);
    // Tested after sampling, so the final pose is applied even when a step overshoots the end.
    if (!clip->loop && time_ >= clip->length) playing_ = false;
}

void Animation::Start() {
    // A clip already started by hand is not restarted.
    if (playAutomatically && !playing_) Play();
}

void Animation::Update() {
    Advance(Time::deltaTime());
}

bool Animation::ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) {
    if (key == "clip") {
        std::string error;
        auto c = AnimationClip::FromJson(value, "clip", error);
        if (!c) {
            Log::Error("Animation clip: ", error);
            return false;
        }
        // Replaced only after a successful parse; a bad clip leaves the old one.
        clip = std::move(c);
        return true;
    }
    if (key == "playAutomatically") {
        if (!value.is_boolean()) return false;
        playAutomatically = value.get<bool>();
        return true;
    }
    if (key == "enabled") return ReadEnabledProperty(*this, key, value);
    return Behaviour::ReadProperty(key, value, assets);
}

}  // namespace engine
