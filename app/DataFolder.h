// DataFolder: the persistent data folder as the command line hands it to the game. It must be a
// folder the game can write in; it is locked for the whole run (one folder, one game: a second
// game on it is refused before it touches anything); it is marked as the game's only while it
// holds nothing but the game's own files; and --fresh empties only a folder that holds nothing else.
//
//   std::string error;
//   std::optional<DataFolder::Lock> lock = DataFolder::Lock::Take(folder, error);
//   if (!lock) { engine::Log::Error(error); return 2; }
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace DataFolder {

inline constexpr const char* kMarker = ".kidsgame-data";
inline constexpr const char* kLockFile = ".kidsgame.lock";

// Whether `name`, an entry at the top of a data folder, is one the game itself puts there.
bool IsGameEntry(const std::string& name);
// Whether `path` is, or lies inside, one of the game's own entries of `folder`.
bool IsGameFile(const std::filesystem::path& path, const std::filesystem::path& folder);

// The folder held for one game: an exclusive lock on its lock file, let go when destroyed.
class Lock {
public:
    enum class Refusal { None, Unusable, Taken };
    // Makes the folder when it is missing. Nullopt when the folder cannot be used (not a
    // folder, not writable) or another game holds it; `refusal` and `error` then say which.
    static std::optional<Lock> Take(const std::filesystem::path& folder, Refusal& refusal, std::string& error);
    Lock(Lock&& other) noexcept;
    Lock& operator=(Lock&& other) noexcept;
    ~Lock();

private:
    explicit Lock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// Why the automation may not write `path` (a dump, a screenshot, the frame times), or empty: it
// makes no folder, and never writes one of the game's own files in the data folder `folder`.
std::string RefusalOfOutput(const std::filesystem::path& path, const std::filesystem::path& folder);

// Empties the folder for --fresh (the lock file stays); false, with the reason, when it refuses
// (the folder holds anything the game never puts there, marked or not).
[[nodiscard]] bool Empty(const std::filesystem::path& folder, std::string& error);
// Writes the marker, when the folder holds only the game's own entries.
void Mark(const std::filesystem::path& folder);

}  // namespace DataFolder
