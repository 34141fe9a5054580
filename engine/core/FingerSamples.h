// FingerSamples: the fingers beside the primary pointer that a platform is told about (by an
// input script, a test) rather than reads from a device. A lifted finger is reported once more,
// not held, where it was lifted, and then no longer, as the platforms report fingers.
//
//   fingers.Set(1, true, {300, 200});    // finger 1 down, or moved, from the next poll on
//   fingers.Set(1, false, {320, 200});   // lifted there
//   input.fingers = fingers.Poll();
#pragma once

#include <algorithm>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Platform.h"

namespace engine {

class FingerSamples {
public:
    // Finger 0 is the primary pointer, not one of these: other ids below 1 are ignored.
    void Set(int id, bool held, glm::vec2 at) {
        if (id < 1) return;
        auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](const FingerSample& f) { return f.id == id; });
        if (it == fingers_.end()) {
            if (held) fingers_.push_back({id, at, true});
            return;
        }
        *it = {id, at, held};
    }
    // What this poll reports; the lifted fingers are forgotten after it.
    std::vector<FingerSample> Poll() {
        std::vector<FingerSample> reported = fingers_;
        std::erase_if(fingers_, [](const FingerSample& f) { return !f.held; });
        return reported;
    }
    bool empty() const { return fingers_.empty(); }

private:
    std::vector<FingerSample> fingers_;
};

}  // namespace engine
