// WriteFileAtomically: the one way the program writes a file. The bytes go to a temporary file of
// a unique name in the target's folder, are flushed and synced to disk, and the temporary is
// renamed onto the target, then the folder is synced: after a crash or a full disk the target is
// the old file or the new one, never a part.
//
//   std::string error;
//   if (!engine::WriteFileAtomically(path, bytes, error)) engine::Log::Error("save failed: ", error);
//
// The target's folder is created when missing. Whatever is in the target's place (a pipe, a device,
// a symbolic link) is replaced by the new file, never opened or written through; only an output the
// user names (Target::Output: a dump, a screenshot, "/dev/stdout") writes to a device or a pipe
// directly, never replacing it. A folder in its place is an error. On failure
// the temporary is removed, the target is left as it was, and `error` says what went wrong. A temporary left
// by a killed process is named
// ".<target name>.tmp-XXXXXX"; RemoveAtomicWriteLeftovers clears them from a folder at start-up.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class Target {
    File,    // one of the program's own files: always a regular file after the write
    Output,  // a file the user named for output: a device or a pipe there is written to
};

// The same, a piece at a time (a download streamed to its file): Open, Append as the bytes come,
// Commit. Until Commit the target is untouched; a writer destroyed or failed before it removes its
// temporary. Each call is false, with `error` set, on failure. With Durability::Deferred, Commit
// renames without waiting for the disk (only starting the write-back); an AtomicWriteBatch then
// makes the file durable.
class AtomicFileWriter {
public:
    enum class Durability { Synced, Deferred };
    explicit AtomicFileWriter(std::string path, Durability durability = Durability::Synced,
                              Target target = Target::File);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    [[nodiscard]] bool Open(std::string& error);
    [[nodiscard]] bool Append(std::span<const std::uint8_t> bytes, std::string& error);
    [[nodiscard]] bool Commit(std::string& error);
    const std::string& path() const { return path_; }

private:
    void Abandon();

    std::string path_;
    std::string temp_;
    int fd_ = -1;
    bool device_ = false;
    Durability durability_;
    Target target_;
    std::uint64_t appended_ = 0;
    std::uint64_t flushedUpTo_ = 0;
};

// Many files that are only of use together (a first-run copy of the packaged bundles): each Write
// puts its file whole under its name (temporary and rename, as above) without waiting for the
// disk, and Sync makes every file written since, and each of their folders, durable in one pass
// at the end, far cheaper than a sync per file. Until Sync returns true a crash may leave any of
// them missing, old or empty, so the mark that says the set is complete is written after it.
//
//   engine::AtomicWriteBatch batch;
//   for (const auto& [path, bytes] : files) if (!batch.Write(path, bytes, error)) return false;
//   return batch.Sync(error) && engine::WriteFileAtomically(markPath, mark, error);
class AtomicWriteBatch {
public:
    // Sync also makes the folders between each file and `root` (the root included) durable, so a
    // subfolder made for a file is not lost; without a root only each file's own folder.
    explicit AtomicWriteBatch(std::string root = {}) : root_(std::move(root)) {}

    [[nodiscard]] bool Write(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);
    // A file the caller put in place itself (renamed there): Sync makes it and its folders durable.
    void Placed(const std::string& path);
    [[nodiscard]] bool Sync(std::string& error);
    // The same a piece at a time, so that a frame need not wait for all of it: syncs files, then
    // folders, until `until` has passed (always one); pending() tells whether any are left.
    [[nodiscard]] bool SyncUntil(std::chrono::steady_clock::time_point until, std::string& error);
    // Files and folders written and not yet synced.
    std::size_t pending() const { return files_.size() + folders_.size() - synced_; }

private:
    std::string root_;
    std::vector<std::string> files_;
    std::vector<std::string> folders_;
    std::size_t synced_ = 0;  // of files_ then folders_
};

[[nodiscard]] bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error,
                         Target target = Target::File);
[[nodiscard]] bool WriteFileAtomically(const std::string& path, std::string_view text, std::string& error,
                         Target target = Target::File);

// Sets what runs after every write made durable (a synced Commit, the end of a batch's Sync): a
// platform whose files stay in memory until it stores them (the browser's IndexedDB) stores them
// then. Empty by default; set once at start-up, before any write.
void SetDurableWriteHook(std::function<void()> hook);

// Whether `path` names a temporary of WriteFileAtomically.
bool IsAtomicWriteTemporary(const std::filesystem::path& path);
// Removes every such temporary under `folder` (and its subfolders, never through a link), and
// those of earlier versions ("prefs.json.tmp.<pid>", "*.ab.tmp"); returns how many went. Only
// for a folder all of whose files are the program's.
int RemoveAtomicWriteLeftovers(const std::string& folder);
// Removes the temporaries a killed earlier write of `target` left beside it (also the older
// "<name>.tmp.<pid>"), and no other file of its folder; returns how many went.
int RemoveAtomicWriteLeftoversOf(const std::string& target);

}  // namespace engine
