// soundgen: synthesises the game's sounds from the recipes file into 16-bit PCM WAV files:
// <out>/Audio/<name>.wav for the "Audio" bundle, <builtin>/Audio/<name>.wav for built-in ones;
// with a voice list, also speaks its texts into <out>/Audio/Voice/<text>.wav, and each other
// language's into <out>/Audio/Voice/<language>/<text>.wav (the same names). Every clip is
// levelled to the loudness targets of tools/content_lib/Pcm.h.
//
//   soundgen --recipes content/sounds/sounds.json --out build/gen/sound --builtin build/gen/builtin
//            [--voices content/sounds/voices.json --templates content/templates
//             --tables content/tables --strings content/strings --espeak /usr/bin/espeak-ng]
//   soundgen --out /tmp/voices --voices ...  # the voices alone
//   soundgen --measure build/gen/sound     # a table of every clip: length, peak, RMS, loudness
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "tools/content_lib/FileIO.h"
#include "tools/content_lib/Pcm.h"
#include "tools/soundgen/Recipe.h"
#include "tools/soundgen/Synth.h"
#include "tools/soundgen/Voices.h"
#include "tools/soundgen/WavFile.h"

namespace {

// Levels first and treats the ends second, so the gain is worked out on the untouched render. The
// samples come in by value, so both steps change this function's own copy in place.
std::vector<float> Finish(const Recipe& recipe, std::vector<float> samples, int sampleRate) {
    content::LevelTo(samples, sampleRate, recipe.loop ? content::kMusicLoudnessDb : content::kSoundLoudnessDb);
    // A loop runs its end straight into its start, so its seam is closed; fading it would leave a
    // dip at each repeat. A one-shot clip starts from and stops into silence, where a jump would
    // click.
    if (recipe.loop)
        content::CloseLoopSeam(samples, sampleRate, 0.05);
    else
        content::FadeEnds(samples, sampleRate, 0.001, 0.001);
    return samples;
}

// Returns the process exit code. The steps after the file read share one error list, and an empty
// list is what counts as success.
int Voices(const std::string& voicesFile, const std::string& templates, const std::string& tables,
           const std::string& strings, const std::string& espeak, const std::string& out) {
    auto bytes = content::ReadFileBytes(voicesFile);
    if (!bytes) {
        std::cerr << "soundgen: error: " << voicesFile << ": cannot read the file\n";
        return 1;
    }
    std::vector<std::string> errors;
    const std::string listJson(bytes->begin(), bytes->end());
    std::optional<content::StringTables> tablesOfTexts;
    // Without a strings folder this stays empty, and TranslateVoices gets a null pointer instead
    // of tables.
    if (!strings.empty()) tablesOfTexts = content::ReadStringTables(strings, errors);
    auto list = CollectVoiceTexts(listJson, templates, tables, errors);
    // Collecting runs even after a string table error, so one run reports the problems of both;
    // nothing is translated or spoken until both are free of errors.
    if (list && errors.empty()) {
        std::vector<VoiceList> lists = {*list};
        // The "zh" list is already first in the vector, so its language is skipped here. A
        // language that fails doesn't end the loop, which gathers the errors of the others too.
        for (const std::string& language : VoiceLanguages(listJson))
            if (language != list->language)
                if (auto other = TranslateVoices(*list, listJson, language, tablesOfTexts ? &*tablesOfTexts : nullptr,
                                                 errors))
                    lists.push_back(std::move(*other));
        // Speaking starts only after every translation succeeded, so a missing text stops the run
        // before espeak-ng is called. Once one list adds an error, the remaining lists are
        // skipped.
        for (const VoiceList& each : lists)
            if (errors.empty()) MakeVoices(each, espeak, out, errors);
    }
    for (const std::string& error : errors) std::cerr << "soundgen: error: " << voicesFile << ": " << error << "\n";
    return errors.empty() ? 0 : 1;
}

// Prints one Markdown row per WAV file under `folder`, sorted by path.
int Measure(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // The error_code overloads report a missing or unreadable folder through ec instead of
    // throwing. A failure midway ends the walk, and the check below then rejects the whole run
    // rather than print a partial table.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".wav") files.push_back(it->path());
    if (ec) {
        std::cerr << "soundgen: error: " << folder << ": " << ec.message() << "\n";
        return 1;
    }
    // Directory iteration has no specified order; sorting lets the tables of two runs be compared
    // line by line.
    std::sort(files.begin(), files.end());
    std::cout << "| clip | length | peak | RMS | loudness (gated RMS) |\n|---|---|---|---|---|\n";
    for (const auto& file : files) {
        auto bytes = content::ReadFileBytes(file);
        auto pcm = bytes ? content::DecodeWav16(*bytes) : std::nullopt;
        // Refusing an empty clip also keeps the RMS division below from dividing by zero.
        if (!pcm || pcm->samples.empty()) {
            std::cerr << "soundgen: error: " << file.string() << ": not 16-bit PCM\n";
            return 1;
        }
        double sum = 0;
        // Summed in double, since a float total would lose small squares over a long clip. Samples
        // 0.5 and -0.5 give 0.5 / 2 = 0.25, so an RMS of 0.5.
        for (float v : pcm->samples) sum += static_cast<double>(v) * v;
        const double rms = std::sqrt(sum / static_cast<double>(pcm->samples.size()));
        char row[256];
        // Only numbers go through the fixed buffer; the path, whose length has no bound here, is
        // streamed separately. 22050 samples at rate 44100 print as "0.50 s".
        std::snprintf(row, sizeof row, "| %.2f s | %.1f dBFS | %.1f dBFS | %.1f dBFS |",
                      static_cast<double>(pcm->samples.size()) / pcm->rate, content::ToDb(content::PeakOf(pcm->samples)),
                      content::ToDb(rms), content::LoudnessDb(pcm->samples, pcm->rate));
        std::cout << "| " << std::filesystem::relative(file, folder).replace_extension().string() << " " << row << "\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Synthesises the game's sounds"};
    std::string recipesFile, out, builtin, voicesFile, templates, tables, strings, espeak = "espeak-ng", measure;
    int sampleRate = 44100;
    app.add_option("--recipes", recipesFile, "recipes JSON");
    app.add_option("--out", out, "resource root for the bundled sounds");
    app.add_option("--builtin", builtin, "root of the built-in resources");
    app.add_option("--measure", measure, "prints the levels of every clip under this folder instead");
    app.add_option("--rate", sampleRate, "sample rate");
    app.add_option("--voices", voicesFile, "voice list JSON");
    app.add_option("--templates", templates, "template folder the voice list reads texts from");
    app.add_option("--tables", tables, "table folder the voice list reads texts from");
    app.add_option("--strings", strings, "string tables: another language's clips speak their texts");
    app.add_option("--espeak", espeak, "the espeak-ng program");
    // The macro returns from main itself on a bad option or --help.
    CLI11_PARSE(app, argc, argv);
    if (!measure.empty()) return Measure(measure);
    // A recipes file needs the built-in root up front, because which recipes are built in is known
    // only after parsing.
    if (out.empty() || (recipesFile.empty() && voicesFile.empty()) || (!recipesFile.empty() && builtin.empty())) {
        std::cerr << "soundgen: error: --out and --recipes with --builtin, or --voices, are needed\n";
        return 1;
    }
    if (recipesFile.empty()) return Voices(voicesFile, templates, tables, strings, espeak, out);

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
        // Rendering, levelling and the WAV header must use the same rate; a differing header would
        // change pitch and length on playback.
        const auto wav = EncodeWav16(Finish(recipe, RenderRecipe(recipe, sampleRate), sampleRate), sampleRate);
        const std::filesystem::path target =
            std::filesystem::path(recipe.builtin ? builtin : out) / "Audio" / (recipe.name + ".wav");
        // Files are written one at a time, so a failure here leaves the earlier ones on disk.
        if (!content::WriteFileBytes(target, wav, error)) {
            std::cerr << "soundgen: error: " << error << "\n";
            return 1;
        }
    }
    // Voices come last: if they fail, the exit code is 1 though the recipe sounds are already
    // written.
    if (!voicesFile.empty()) return Voices(voicesFile, templates, tables, strings, espeak, out);
    return 0;
}
