// Animation: plays one clip on its object, from Play() (or at start with playAutomatically)
// until the clip ends (or forever when it loops).
//
//   auto* a = obj->GetComponent<engine::Animation>();
//   a->Play();
//   if (!a->isPlaying()) ...
#pragma once

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

class Animation : public ClonableComponent<Animation, Behaviour> {
public:
    std::shared_ptr<const AnimationClip> clip;
    bool playAutomatically = true;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }
    void Advance(float dt);

    void Start() override;
    void Update() override;
    bool ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) override;

private:
    bool playing_ = false;
    float time_ = 0.0f;
};

}  // namespace engine
