#include "engine/core/Prefs.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ReadFileBounded.h"
#include "engine/core/Services.h"
#include "engine/core/WriteFileAtomically.h"

namespace engine {
namespace {

struct PrefsState {
    std::recursive_mutex mutex;
    std::string path;
    bool explicitPath = false;  // set by Open(); else it follows Application::persistentDataPath()
    bool loaded = false;
    // The file is there but could not be read: saving would overwrite what it still holds.
    bool unreadable = false;
    // Must stay a JSON object, never null or an array: lookups, erase and Save() rely on it.
    nlohmann::json values = nlohmann::json::object();
};

PrefsState& State() {
    return RuntimeState<PrefsState>();
}

std::string DefaultPath() {
    return Application::persistentDataPath() + "/prefs.json";
}

constexpr int kKeptBadCopies = 3;
// The player data, the consent and a few records: far below this; more is damage.
constexpr std::size_t kPrefsLimit = 4u << 20;

// Each field has a fixed width and the largest unit comes first, so comparing two stamps as text
// compares them in time.
std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return stamp;
}

// Moves a file that does not parse aside as "<name>.<date>.bad", keeping the newest few such
// copies; false when it could not be moved.
bool MoveAside(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    const std::string prefix = file.filename().string() + ".";
    // "<date>-<n>": names sort in the order the copies were made, also within one second.
    const std::string stamp = UtcStamp();
    // Starts empty so that the loop body runs at least once; the first name tried ends in "-01",
    // and the number grows while that name is taken.
    fs::path aside;
    std::error_code error;
    for (int n = 1; aside.empty() || fs::exists(aside, error); ++n) {
        char count[16];
        std::snprintf(count, sizeof count, "-%02d", n);
        aside = file.parent_path() / (prefix + stamp + count + ".bad");
    }
    fs::rename(file, aside, error);
    if (error) {
        Log::Error("Prefs: cannot move ", file.string(), " aside: ", error.message());
        return false;
    }
    Log::Warning("Prefs: ", file.string(), " is not a readable preferences file; kept as ", aside.string(),
                 ", starting empty");
    // A failed listing only means that fewer old copies are removed; the bad file has already been
    // moved, so the result is still true.
    std::vector<fs::path> copies;
    for (fs::directory_iterator it(file.parent_path(), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(".bad")) copies.push_back(it->path());
    }
    // The date in the name sorts them oldest first.
    std::sort(copies.begin(), copies.end());
    // With five copies, indexes 0 and 1 pass the test (1 + 3 < 5) and are removed, leaving the
    // newest three. Adding on the left avoids subtracting from an unsigned size, which would wrap
    // with fewer than three copies.
    for (std::size_t i = 0; i + kKeptBadCopies < copies.size(); ++i) fs::remove(copies[i], error);
    return true;
}

void Load(PrefsState& s, const std::string& path) {
    s.path = path;
    s.loaded = true;
    s.unreadable = false;
    s.values = nlohmann::json::object();
    const FileRead read = ReadFileBounded(path, kPrefsLimit);
    if (read.status == FileRead::Status::Missing) return;
    // A folder in its place reads as an I/O error would: it is not moved, nor saved over.
    if (read.status == FileRead::Status::Failed ||
        (read.status == FileRead::Status::NotRegular && std::filesystem::is_directory(path))) {
        s.unreadable = true;
        Log::Error("Prefs: ", read.error, "; starting empty and not saving over it");
        return;
    }
    // Too large, or not a file at all: damaged like a file that does not parse.
    if (!read.ok()) Log::Error("Prefs: ", read.error);
    nlohmann::json parsed = read.ok() ? nlohmann::json::parse(read.text(), nullptr, false) : nlohmann::json();
    if (parsed.is_discarded() || !parsed.is_object()) {
        if (!MoveAside(path)) s.unreadable = true;
        return;
    }
    for (auto& [key, value] : parsed.items())
        if (value.is_string() || value.is_number_integer()) s.values[key] = value;
}

// Returns the same object as State(), which is why the setters can change Ready().values and then
// pass their own s to Save(). A path chosen through Open() is not compared with the default, so it
// stays in use.
PrefsState& Ready() {
    PrefsState& s = State();
    if (!s.loaded || (!s.explicitPath && s.path != DefaultPath())) Load(s, DefaultPath());
    return s;
}

bool Save(const PrefsState& s) {
    if (s.unreadable) {
        Log::Error("Prefs: not saved: ", s.path, " could not be read, and writing would lose what it holds");
        return false;
    }
    // A value that is not valid UTF-8 is stored with replacement characters rather than failing the write.
    const std::string text = s.values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string error;
    if (WriteFileAtomically(s.path, text, error)) return true;
    Log::Error("Prefs: ", error);
    return false;
}

}  // namespace

// Reads at once and replaces the values in memory. An empty path goes back to following the
// default location.
void Prefs::Open(const std::string& filePath) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    s.explicitPath = !filePath.empty();
    Load(s, filePath.empty() ? DefaultPath() : filePath);
}

bool Prefs::HasKey(std::string_view key) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    return Ready().values.contains(key);
}

// A key that holds an integer counts as absent here and gives the default, just as GetInt() does
// for a string.
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    const nlohmann::json& v = Ready().values;
    auto it = v.find(key);
    if (it == v.end() || !it->is_string()) return std::string(defaultValue);
    return it->get<std::string>();
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    const nlohmann::json& v = Ready().values;
    auto it = v.find(key);
    if (it == v.end() || !it->is_number_integer()) return defaultValue;
    return it->get<int>();
}

// Memory changes before the write, so after a false result the new value is still what GetString()
// returns until the next load.
bool Prefs::SetString(std::string_view key, std::string_view value) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    Ready().values[std::string(key)] = std::string(value);
    return Save(s);
}

bool Prefs::SetInt(std::string_view key, int value) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    Ready().values[std::string(key)] = value;
    return Save(s);
}

// Removing a key that does not exist succeeds without touching the disk.
bool Prefs::DeleteKey(std::string_view key) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    return Ready().values.erase(std::string(key)) == 0 || Save(s);
}

bool Prefs::DeleteAll() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    Ready().values = nlohmann::json::object();
    return Save(s);
}

const std::string& Prefs::FilePath() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    return Ready().path;
}

}  // namespace engine
