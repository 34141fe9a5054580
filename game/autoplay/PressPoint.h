// PressPoint: where to press so that an activity's pick test takes the piece we mean. The pick
// tests take the first unfinished piece in list order within a radius of the press, so a press
// right on a piece can take a neighbour listed before it; then a point on the far side is found.
//
//   std::vector<PressPoint::Candidate> pieces = {{obj0, false}, {obj1, true}, ...};
//   if (auto at = PressPoint::For(pieces, 2, 95.0f)) Press(*at);
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class GameObject;
}

class PressPoint {
public:
    PressPoint() = delete;

    struct Candidate {
        const engine::GameObject* obj = nullptr;  // null: never picked
        bool finished = false;
    };

    // The index the pick test resolves a press at `point` to, if any.
    static std::optional<std::size_t> Resolve(const std::vector<Candidate>& list, glm::vec2 point,
                                              float radius);
    // A screen point whose press picks list[want]; none when no point near it does.
    static std::optional<glm::vec2> For(const std::vector<Candidate>& list, std::size_t want, float radius);
};
