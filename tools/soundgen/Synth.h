// Renders a recipe into mono samples in [-1, 1]: each note is one voice with a smooth attack and
// release, so nothing clicks; the mix is normalised and faded at its ends.
//
//   std::vector<float> samples = RenderRecipe(recipe, 44100);
#pragma once

#include <vector>

#include "tools/soundgen/Recipe.h"

std::vector<float> RenderRecipe(const Recipe& recipe, int sampleRate);
