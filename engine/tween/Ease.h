// Ease: the shape of a tween's progress. kDefaultEase (OutQuad) is used when a tween sets none;
// sequences run their own timeline linearly.
//
//   float k = engine::EaseValue(engine::Ease::OutBack, 0.5f);
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Maps progress t in [0, 1] to eased progress (0 at 0, 1 at 1; Back/Elastic overshoot between).
float EaseValue(Ease ease, float t);

}  // namespace engine
