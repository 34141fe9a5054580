// ActivityDrag: the pointer geometry of the drag-and-drop activities (SeatActivity and the
// farm-or-wild sorting): where a finger and a piece are, the radius test, following a finger, and
// which finger holds which piece.
//
//   if (ActivityDrag::IsWithin(*seat, touch.position, 150.0f)) ...
//   ActivityDrag::FollowPointer(*piece, touch.position);
//
// Positions are screen pixels (origin bottom left); a radius is in pixels of the 1080-high
// reference screen, so it covers the same part of the canvas on every screen. Every radius test
// is "at most". An object's screen position is the main camera's view of its world position.
#pragma once

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"

class ActivityDrag {
public:
    ActivityDrag() = delete;

    static glm::vec2 ScreenPos(const engine::GameObject& obj);
    // Whether `point` lies within `radius` reference pixels of the object.
    static bool IsWithin(const engine::GameObject& obj, glm::vec2 point, float radius);
    // A length in reference pixels as screen pixels on the current screen.
    static float ScreenPixels(float referencePixels);
    // The world point under a screen point on the UI plane (z = 0).
    static glm::vec3 WorldPos(glm::vec2 point);
    // Puts the object's origin under the finger; it keeps its parent and sibling place.
    static void FollowPointer(engine::GameObject& obj, glm::vec2 point);

    // Whether `point` is farther than a touch's slip (in reference pixels) from where the piece
    // was picked: a piece let go there was put down, not merely touched.
    static bool MovedAway(const glm::vec3& startPos, glm::vec2 point);
    static constexpr float kSlipRadius = 40.0f;

    // A drop that placed nothing: straight back, no animation.
    static void ReturnTo(engine::GameObject* obj, const glm::vec3& startPos);
};

// FingerDrags: the pieces the fingers on the screen hold, one piece per finger and one finger per
// piece, so a palm resting on the screen does not stop another finger from playing.
//
//   for (const engine::Touch& t : engine::Input::touches())
//       if (t.phase == engine::TouchPhase::Began)
//           if (Item piece = Pick(t.position); piece && !_drags.Holds(piece)) _drags.Begin(t.fingerId, piece, at);
//   if (auto drag = _drags.End(fingerId)) Drop(*drag, where);     // only that finger's piece
template <typename Piece>
class FingerDrags {
public:
    struct Drag {
        int finger = 0;
        Piece piece{};
        // The piece's world position when it was picked.
        glm::vec3 startPos{0.0f};
    };

    bool Holds(const Piece& piece) const {
        return std::any_of(_drags.begin(), _drags.end(), [&](const Drag& d) { return d.piece == piece; });
    }
    // The finger takes the piece, unless it holds one already or another finger holds this one.
    bool Begin(int finger, Piece piece, glm::vec3 startPos) {
        if (Of(finger) || Holds(piece)) return false;
        _drags.push_back({finger, std::move(piece), startPos});
        return true;
    }
    const Drag* Of(int finger) const {
        auto it = std::find_if(_drags.begin(), _drags.end(), [&](const Drag& d) { return d.finger == finger; });
        return it == _drags.end() ? nullptr : &*it;
    }
    // The finger's drag, taken out: it lifted.
    std::optional<Drag> End(int finger) {
        auto it = std::find_if(_drags.begin(), _drags.end(), [&](const Drag& d) { return d.finger == finger; });
        if (it == _drags.end()) return std::nullopt;
        Drag drag = std::move(*it);
        _drags.erase(it);
        return drag;
    }
    // Every drag, taken out: the fingers no longer play (a window above).
    std::vector<Drag> EndAll() { return std::exchange(_drags, {}); }
    const std::vector<Drag>& All() const { return _drags; }
    bool empty() const { return _drags.empty(); }

private:
    std::vector<Drag> _drags;
};
