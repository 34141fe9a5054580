// ListenAndLookforStrategy: listen and look for ("UIListenAndLookfor"): a tap on the picture of
// the kind the title names. A picture answered once is not tapped again while the next round
// comes (it no longer answers); after a while it is, in case the tap was lost.
#pragma once

#include "autoplay/ActivityStrategy.h"

class ListenAndLookforStrategy : public ActivityStrategy {
public:
    std::optional<AutoMove> NextMove(UIWindow& window) override;
    void Played(const AutoMove& move) override;

private:
    static constexpr float kRetrySeconds = 2.0f;
    engine::Ref<engine::GameObject> _answered;
    double _answeredAt = 0.0;
};
