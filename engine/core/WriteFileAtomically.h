// WriteFileAtomically: the one way the program writes a file. The bytes go to a temporary file of
// a unique name in the target's folder, are flushed and synced to disk, and the temporary is
// renamed onto the target, then the folder is synced: after a crash or a full disk the target is
// the old file or the new one, never a part.
//
//   std::string error;
//   if (!engine::WriteFileAtomically(path, bytes, error)) engine::Log::Error("save failed: ", error);
//
// The target's folder is created when missing. A target that is a device or a pipe
// ("/dev/stdout") is written to directly and never replaced; a folder in its place is an error. On failure
// the temporary is removed, the target is left as it was, and `error` says what went wrong. A temporary left
// by a killed process is named
// ".<target name>.tmp-XXXXXX"; RemoveAtomicWriteLeftovers clears them from a folder at start-up.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// The same, a piece at a time (a download streamed to its file): Open, Append as the bytes come,
// Commit. Until Commit the target is untouched; a writer destroyed or failed before it removes its
// temporary. Each call is false, with `error` set, on failure.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool Open(std::string& error);
    bool Append(std::span<const std::uint8_t> bytes, std::string& error);
    bool Commit(std::string& error);
    const std::string& path() const { return path_; }

private:
    void Abandon();

    std::string path_;
    std::string temp_;
    int fd_ = -1;
    bool device_ = false;
};

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);
bool WriteFileAtomically(const std::string& path, std::string_view text, std::string& error);

// Whether `path` names a temporary of WriteFileAtomically.
bool IsAtomicWriteTemporary(const std::filesystem::path& path);
// Removes every such temporary under `folder` (and its subfolders), and those of earlier versions
// ("prefs.json.tmp.<pid>", "*.ab.tmp"); returns how many went.
int RemoveAtomicWriteLeftovers(const std::string& folder);
// Removes the temporaries a killed earlier write of `target` left beside it (for files outside
// the data folder, such as dumps, that only one writer writes); returns how many went.
int RemoveAtomicWriteLeftoversOf(const std::string& target);

}  // namespace engine
