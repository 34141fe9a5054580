// Monkey: random input across the whole game at a fast pace: taps, short drags, long presses and
// back-key presses, aimed half the time anywhere on the screen and half the time at a button or
// a picture that is showing. Nothing it does can quit: it never presses on the exit prompt's
// confirm or the consent popup's decline, and a finger that would lift over one lifts elsewhere.
// Its draws come from its own generator, so the game's own draws stay what the seed makes them.
//
//   Monkey monkey(pointer, 20000, seed);
//   co_await monkey.Run();
#pragma once

#include <cstdint>
#include <random>

#include <glm/vec2.hpp>

#include "autoplay/AutoPointer.h"
#include "engine/core/Routine.h"

class Monkey {
public:
    Monkey(AutoPointer& pointer, int events, std::uint32_t seed);

    engine::Routine Run();
    int sent() const { return _sent; }
    // Points given up because a quit button covered them.
    int avoided() const { return _avoided; }

private:
    engine::Routine OneEvent();
    // A press point not over a quit button (none after a few tries).
    bool PickPressPoint(glm::vec2& out);
    glm::vec2 AnyPoint();
    glm::vec2 AimedPoint();
    float Uniform(float min, float max);

    AutoPointer& _pointer;
    int _events;
    std::mt19937 _rng;
    int _sent = 0;
    int _avoided = 0;
};
