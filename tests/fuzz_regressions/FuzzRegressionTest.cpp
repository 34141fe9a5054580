// Inputs that once crashed a fuzz target, and the seed corpus, through the same fuzz entries in
// the ordinary build. A crash fails the suite; a rejected input must say why in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzEntries.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
using Entry = void (*)(fuzz::Bytes);

struct Target {
    std::string_view name;
    Entry entry;
};

constexpr Target kTargets[] = {
    {"version_file", fuzz::VersionFile}, {"tables", fuzz::Tables},          {"storage", fuzz::StoredPlayData},
    {"template", fuzz::WindowTemplate},  {"bundle", fuzz::BundleBytes}, {"bundle_members", fuzz::BundleMembers},
    {"input_script", fuzz::InputScript}, {"prefs", fuzz::PrefsFile},    {"swap_journal", fuzz::SwapJournal},
};

Entry EntryFor(std::string_view target) {
    for (const Target& t : kTargets)
        if (t.name == target) return t.entry;
    return nullptr;
}

fs::path FuzzDir() {
    return fs::path(KIDS_SOURCE_DIR) / "tests" / "fuzz";
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A template whose objects form one chain `levels` deep.
std::string NestedTemplate(int levels) {
    std::string text;
    for (int i = 1; i < levels; ++i) text += R"({"name":"a","rect":{},"children":[)";
    text += R"({"name":"z"})";
    for (int i = 1; i < levels; ++i) text += "]}";
    return text;
}

struct Logged {
    int errors = 0;      // errors and warnings
    int exceptions = 0;
    std::vector<std::string> texts;
    bool Contains(std::string_view needle) const {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.find(needle) != std::string::npos; });
    }
};

Logged Feed(Entry entry, std::string_view input) {
    engine::LogCapture capture;
    entry({reinterpret_cast<const std::uint8_t*>(input.data()), input.size()});
    Logged logged;
    for (const engine::LogMessage& m : capture.Messages()) {
        if (m.level == engine::LogLevel::Exception) ++logged.exceptions;
        if (m.level == engine::LogLevel::Error || m.level == engine::LogLevel::Warning) ++logged.errors;
        logged.texts.push_back(m.text);
    }
    return logged;
}

// Each input that crashed a target once; `file` is under tests/fuzz/regressions/<target>/, and
// `make` builds an input too large to keep as a file.
struct Regression {
    const char* target;
    const char* file;
    std::string (*make)();
    const char* expectedError;
};

const Regression kRegressions[] = {
    // A stack overflow: the template reader recursed once per level of a 20000-deep tree.
    {"template", nullptr, [] { return NestedTemplate(100000); }, "nested deeper than 64 levels"},
    {"template", "nested_66_levels.json", nullptr, "nested deeper than 64 levels"},
    // Undefined behaviour: a padding of 1.8e32 was converted to int.
    {"template", "layout_padding_out_of_int_range.json", nullptr, "bad property VerticalLayoutGroup.padding"},
    // The same for every whole-number property read through json::Read.
    {"template", "int_properties_out_of_range.json", nullptr, "bad property Canvas.sortingOrder"},
};

TEST(FuzzRegression, EveryCrashInputIsRefusedWithAClearError) {
    for (const Regression& r : kRegressions) {
        SCOPED_TRACE(std::string(r.target) + " " + (r.file ? r.file : "(made in the test)"));
        const Entry entry = EntryFor(r.target);
        ASSERT_NE(entry, nullptr);
        const std::string input = r.file ? ReadFile(FuzzDir() / "regressions" / r.target / r.file) : r.make();
        ASSERT_FALSE(input.empty());
        const Logged logged = Feed(entry, input);
        EXPECT_EQ(logged.exceptions, 0);
        EXPECT_TRUE(logged.Contains(r.expectedError)) << "expected an error with: " << r.expectedError;
    }
}

// Hostile inputs of the newer targets: refused, and the log says why.
const Regression kRefused[] = {
    {"input_script", nullptr, [] { return "wait 1\n" + std::string(70000, 'x') + "\n"; }, "longer than 65536 bytes"},
    {"prefs", nullptr, [] { return std::string("[1,2,3]"); }, "not a readable preferences file"},
    {"swap_journal", nullptr,
     [] {
         return std::string(R"({"files":["../../prefs.json","Version.txt"],"remote":{"Version":"v1","ResGroups":{}}})");
     },
     "RecoverStaging"},
};

TEST(FuzzRegression, HostileInputsAreRefusedWithAClearError) {
    for (const Regression& r : kRefused) {
        SCOPED_TRACE(r.target);
        const Logged logged = Feed(EntryFor(r.target), r.make());
        EXPECT_EQ(logged.exceptions, 0);
        EXPECT_TRUE(logged.Contains(r.expectedError)) << "expected an error with: " << r.expectedError;
    }
}

TEST(FuzzRegression, EveryCommittedInputIsListed) {
    for (const auto& dir : fs::directory_iterator(FuzzDir() / "regressions")) {
        if (!dir.is_directory()) continue;
        const std::string target = dir.path().filename().string();
        EXPECT_NE(EntryFor(target), nullptr) << "no fuzz target named " << target;
        for (const auto& file : fs::directory_iterator(dir.path())) {
            const std::string name = file.path().filename().string();
            const bool listed = std::any_of(std::begin(kRegressions), std::end(kRegressions), [&](const Regression& r) {
                return r.target == target && r.file && r.file == name;
            });
            EXPECT_TRUE(listed) << target << "/" << name << " is not in kRegressions";
        }
    }
}

TEST(FuzzRegression, TemplateAtTheDepthLimitLoads) {
    const Logged logged = Feed(fuzz::WindowTemplate, NestedTemplate(65));
    EXPECT_EQ(logged.errors, 0);
    EXPECT_FALSE(logged.Contains("nested deeper"));
}

// The seeds are real files of the game: if one starts to log errors, the format moved and the
// fuzzer starts from a broken example. (The bundle entries ask for every asset as every type, so
// they log by design.)
TEST(FuzzSeeds, RealExamplesLoadWithoutErrors) {
    for (const Target& t : kTargets) {
        const fs::path dir = FuzzDir() / "corpus" / std::string(t.name);
        if (t.name.starts_with("bundle")) continue;
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        for (const auto& file : fs::directory_iterator(dir)) {
            SCOPED_TRACE(file.path().string());
            const Logged logged = Feed(t.entry, ReadFile(file.path()));
            EXPECT_EQ(logged.exceptions, 0);
            EXPECT_EQ(logged.errors, 0) << (logged.texts.empty() ? "" : logged.texts.front());
        }
    }
}

}  // namespace
