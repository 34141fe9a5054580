// soundgen: synthesises the game's sounds from the recipes file into 16-bit PCM WAV files:
// <out>/Audio/<name>.wav for the "Audio" bundle, <builtin>/Audio/<name>.wav for built-in ones.
//
//   soundgen --recipes content/sounds/sounds.json --out build/gen/sound --builtin build/gen/builtin
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "tools/content_lib/FileIO.h"
#include "tools/soundgen/Recipe.h"
#include "tools/soundgen/Synth.h"
#include "tools/soundgen/WavFile.h"

int main(int argc, char** argv) {
    CLI::App app{"Synthesises the game's sounds"};
    std::string recipesFile, out, builtin;
    int sampleRate = 44100;
    app.add_option("--recipes", recipesFile, "recipes JSON")->required();
    app.add_option("--out", out, "resource root for the bundled sounds")->required();
    app.add_option("--builtin", builtin, "root of the built-in resources")->required();
    app.add_option("--rate", sampleRate, "sample rate");
    CLI11_PARSE(app, argc, argv);

    auto bytes = content::ReadFileBytes(recipesFile);
    if (!bytes) {
        std::cerr << "soundgen: error: " << recipesFile << ": cannot read the file\n";
        return 1;
    }
    std::string error;
    auto recipes = ParseRecipes(std::string(bytes->begin(), bytes->end()), error);
    if (!recipes) {
        std::cerr << "soundgen: error: " << recipesFile << ": " << error << "\n";
        return 1;
    }
    for (const Recipe& recipe : *recipes) {
        const auto wav = EncodeWav16(RenderRecipe(recipe, sampleRate), sampleRate);
        const std::filesystem::path target =
            std::filesystem::path(recipe.builtin ? builtin : out) / "Audio" / (recipe.name + ".wav");
        if (!content::WriteFileBytes(target, wav, error)) {
            std::cerr << "soundgen: error: " << error << "\n";
            return 1;
        }
    }
    return 0;
}
