// E_Animal: the twelve animal kinds of the animal table (TableAnimal.AnimalType). A kind's name
// is also the folder of its pictures ("UI/Pic/Animal/" + name).
//
//   std::string folder = "UI/Pic/Animal/" + std::string(E_AnimalName(E_Animal::Giraffa));
//   for (std::string_view name : kE_AnimalNames) ...   // declaration order
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

enum class E_Animal : std::int32_t {
    Dog = 0,
    Cat = 1,
    Bird = 2,
    Donkey = 3,
    Duck = 4,
    Elephant = 5,
    Fish = 6,
    Giraffa = 7,
    Lion = 8,
    Monkey = 9,
    Panda = 10,
    Rabbit = 11,
};

inline constexpr int kE_AnimalCount = 12;

// Indexed by the kind's value.
inline constexpr std::array<std::string_view, kE_AnimalCount> kE_AnimalNames = {
    "Dog",  "Cat",     "Bird", "Donkey", "Duck",  "Elephant",
    "Fish", "Giraffa", "Lion", "Monkey", "Panda", "Rabbit"};

// The kind's name; empty for a value that is no kind.
constexpr std::string_view E_AnimalName(E_Animal kind) {
    const auto value = static_cast<std::int32_t>(kind);
    return value >= 0 && value < kE_AnimalCount ? kE_AnimalNames[static_cast<std::size_t>(value)]
                                                : std::string_view{};
}
