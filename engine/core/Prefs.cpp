#include "engine/core/Prefs.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/WriteFileAtomically.h"

namespace engine {
namespace {

struct PrefsState {
    std::recursive_mutex mutex;
    std::string path;
    bool explicitPath = false;  // set by Open(); else it follows Application::persistentDataPath()
    bool loaded = false;
    nlohmann::json values = nlohmann::json::object();
};

PrefsState& State() {
    return RuntimeState<PrefsState>();
}

std::string DefaultPath() {
    return Application::persistentDataPath() + "/prefs.json";
}

void Load(PrefsState& s, const std::string& path) {
    s.path = path;
    s.loaded = true;
    s.values = nlohmann::json::object();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (std::filesystem::exists(path)) Log::Warning("Prefs: cannot read ", path, "; starting empty");
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    nlohmann::json parsed = nlohmann::json::parse(buffer.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Warning("Prefs: ", path, " is not a readable preferences file; starting empty");
        return;
    }
    for (auto& [key, value] : parsed.items())
        if (value.is_string() || value.is_number_integer()) s.values[key] = value;
}

PrefsState& Ready() {
    PrefsState& s = State();
    if (!s.loaded || (!s.explicitPath && s.path != DefaultPath())) Load(s, DefaultPath());
    return s;
}

void Save(const PrefsState& s) {
    // A value that is not valid UTF-8 is stored with replacement characters rather than failing the write.
    const std::string text = s.values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string error;
    if (!WriteFileAtomically(s.path, text, error)) Log::Error("Prefs: ", error);
}

}  // namespace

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

void Prefs::SetString(std::string_view key, std::string_view value) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    Ready().values[std::string(key)] = std::string(value);
    Save(s);
}

void Prefs::SetInt(std::string_view key, int value) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    Ready().values[std::string(key)] = value;
    Save(s);
}

void Prefs::DeleteKey(std::string_view key) {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    if (Ready().values.erase(std::string(key)) > 0) Save(s);
}

void Prefs::DeleteAll() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    Ready().values = nlohmann::json::object();
    Save(s);
}

const std::string& Prefs::FilePath() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    return Ready().path;
}

}  // namespace engine
