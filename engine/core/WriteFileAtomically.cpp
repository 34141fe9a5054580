/*
 * Replaces files whole by writing a temporary beside the target and renaming it over the target.
 * AtomicFileWriter carries the state: Open picks the temporary or, for an output device, the
 * device itself; Append writes and advances appended_; Commit closes and renames. fd_ and temp_
 * say what is still owed a close or an unlink, and Abandon settles both. AtomicWriteBatch commits
 * with Deferred durability, remembers files and folders, and syncs them later in that order. The
 * cleanup functions at the end recognise leftovers by name alone, so they depend on the naming
 * pattern Open uses.
 */
#include "engine/core/WriteFileAtomically.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/ErrnoText.h"
#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Being local to the function, the hook is built on first use, so setting it from another file's
// static initialiser works too.
std::function<void()>& DurableWriteHook() {
    static std::function<void()> hook;
    return hook;
}

void RunDurableWriteHook() {
    if (DurableWriteHook()) DurableWriteHook()();
}

// Open builds names from these two and the cleanup functions match against them; after a change,
// leftovers under the former pattern are no longer recognised.
constexpr std::string_view kTempMarker = ".tmp-";
constexpr std::size_t kTempSuffix = 6;  // mkstemp's XXXXXX

std::string Errno(int code) {
    return ErrnoText(code);
}

// A write may take only part of the bytes, so the loop goes on from done until all are out. An
// interrupted call is repeated. A write that returns 0 sets no errno, so ENOSPC is filled in for
// the caller, which builds its message from errno.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Past this much unflushed data a streamed file starts its write-back, so the sync at the end
// waits for the last piece only, not for the whole download.
constexpr std::uint64_t kWriteBackStep = 8u << 20;

void SyncFolder(const fs::path& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The file is already renamed by now, so a folder that cannot be opened or synced does not
    // turn the commit into a failure.
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

// Starts writing the range to disk without waiting for it (a hint: failures show at the fsync).
void StartWriteBack(int fd, std::uint64_t from, std::uint64_t to) {
#if defined(__linux__)
    // A length of 0 would mean "to the end of the file" to sync_file_range, so an empty range is
    // skipped.
    if (to > from)
        ::sync_file_range(fd, static_cast<off_t>(from), static_cast<off_t>(to - from), SYNC_FILE_RANGE_WRITE);
#else
    (void)fd, (void)from, (void)to;
#endif
}

// fsync of a file or folder by name; pipes and devices that cannot be synced count as synced.
bool SyncPath(const std::string& path, int flags, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0) {
        error = "cannot sync " + path + ": " + Errno(errno);
        return false;
    }
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    // Kept before the close, which may overwrite errno.
    const int failure = errno;
    ::close(fd);
    if (!synced) error = "cannot sync " + path + ": " + Errno(failure);
    return synced;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string path, Durability durability, Target target)
    : path_(std::move(path)), durability_(durability), target_(target) {}

// After a successful Commit fd_ is -1 and temp_ is empty, so this does nothing; at any earlier
// point it drops the unfinished temporary.
AtomicFileWriter::~AtomicFileWriter() {
    Abandon();
}

// Can be called repeatedly, since each resource is marked as gone once released. Callers build
// their error text first, because close and unlink may change errno.
void AtomicFileWriter::Abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

bool AtomicFileWriter::Open(std::string& error) {
    const fs::path target(path_);
    // A path such as "logs/" or an empty one has no last component to rename onto.
    if (target.filename().empty()) {
        error = "\"" + path_ + "\" names no file";
        return false;
    }
    // A bare name like "prefs.json" has no parent, so the current folder stands in. The temporary
    // must share the target's folder because rename cannot cross file systems.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code code;
    // An own file's place is looked at without following a link: the rename replaces the link.
    const bool output = target_ == Target::Output;
    const fs::file_status existing = output ? fs::status(target, code) : fs::symlink_status(target, code);
    if (fs::is_directory(existing)) {
        error = "cannot write " + path_ + ": a folder is in its place";
        return false;
    }
    // Only an Output target that exists and is neither a folder nor a regular file is written
    // directly. temp_ stays empty then, which keeps Abandon from unlinking anything.
    device_ = output && fs::exists(existing) && !fs::is_regular_file(existing);
    if (device_) {
        // Without O_CREAT, a device that vanished since the check is an error and not a new file.
        // Opening a pipe for writing waits until it has a reader.
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) error = "cannot open " + path_ + ": " + Errno(errno);
        return fd_ >= 0;
    }
    fs::create_directories(folder, code);
    if (code) {
        error = "cannot create the folder of " + path_ + ": " + code.message();
        return false;
    }
    std::string temp = (folder / ("." + target.filename().string())).string();
    temp += kTempMarker;
    temp += std::string(kTempSuffix, 'X');
    // mkostemp replaces the X characters in the buffer it is given, so it needs a writable,
    // null-terminated copy. For "prefs.json" the template is ".prefs.json.tmp-XXXXXX".
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
        error = "cannot create a temporary file beside " + path_ + ": " + Errno(errno);
        return false;
    }
    // Set only once the file exists, so a failed mkostemp leaves Abandon no name to unlink.
    temp_ = name.data();
    ::fchmod(fd_, 0644);  // mkstemp makes it private; the file is an ordinary one
    return true;
}

bool AtomicFileWriter::Append(std::span<const std::uint8_t> bytes, std::string& error) {
    if (fd_ < 0) {
        error = "cannot write " + path_ + ": it is not open";
        return false;
    }
    // In steps, so that the disk writes one step while the next is copied in.
    while (!bytes.empty()) {
        // The step ends at the next write-back boundary. The difference stays below kWriteBackStep
        // because flushedUpTo_ catches up whenever it gets there, so a step is never empty. A
        // first Append of 20 MiB goes out as 8, 8 and 4 MiB, leaving flushedUpTo_ at 16 MiB; the
        // next Append's first step is then at most 4 MiB.
        const std::span<const std::uint8_t> step =
            bytes.first(std::min<std::size_t>(bytes.size(), kWriteBackStep - (appended_ - flushedUpTo_)));
        if (!WriteAll(fd_, step)) {
            error = "cannot write " + path_ + ": " + Errno(errno);
            // The writer is finished after a failed write: fd_ is -1, so a further Append or
            // Commit reports that it is not open.
            Abandon();
            return false;
        }
        bytes = bytes.subspan(step.size());
        appended_ += step.size();
        if (appended_ - flushedUpTo_ >= kWriteBackStep) {
            if (!device_) StartWriteBack(fd_, flushedUpTo_, appended_);
            flushedUpTo_ = appended_;
        }
    }
    return true;
}

bool AtomicFileWriter::Commit(std::string& error) {
    if (fd_ < 0) {
        error = "cannot write " + path_ + ": it is not open";
        return false;
    }
    // Taken out of fd_ first, so that the Abandon calls below only unlink and do not close the
    // same descriptor twice.
    const int fd = std::exchange(fd_, -1);
    const bool deferred = durability_ == Durability::Deferred;
    // Append has started the write-back of whole steps only; this starts it for the tail.
    if (deferred && !device_) StartWriteBack(fd, flushedUpTo_, appended_);
    const bool synced = device_ || deferred || ::fsync(fd) == 0;
    const int failure = synced ? 0 : errno;
    // close can report a write error of its own, so it counts as a failure too. When both calls
    // fail, the fsync's error is the one told.
    if (const int closed = ::close(fd) != 0 ? errno : 0; failure || closed) {
        error = "cannot write " + path_ + ": " + Errno(failure ? failure : closed);
        Abandon();
        return false;
    }
    if (device_) return true;
    // The data is synced before the rename; the other way round, a crash could leave the new name
    // on a file whose bytes never reached the disk.
    if (::rename(temp_.c_str(), path_.c_str()) != 0) {
        error = "cannot move the new " + path_ + " into place: " + Errno(errno);
        Abandon();
        return false;
    }
    // The temporary name is free again and may come to belong to another writer, so the destructor
    // must not unlink it.
    temp_.clear();
    // Neither the folder sync nor the hook runs here; both are left to whoever makes the file
    // durable, as AtomicWriteBatch does.
    if (deferred) return true;
    const fs::path target(path_);
    SyncFolder(target.has_parent_path() ? target.parent_path() : fs::path("."));
    RunDurableWriteHook();
    return true;
}

bool AtomicWriteBatch::Write(const std::string& path, std::span<const std::uint8_t> bytes,
                             std::string& error) {
    AtomicFileWriter writer(path, AtomicFileWriter::Durability::Deferred);
    if (!writer.Open(error) || !writer.Append(bytes, error) || !writer.Commit(error)) return false;
    Placed(path);
    return true;
}

// Lists the file and the folders its sync must cover. With root "/data" and path "/data/a/b/f",
// folders_ gains "/data/a/b", "/data/a" and "/data". Paths are compared as text after normalising,
// without asking the disk, so links are not resolved.
void AtomicWriteBatch::Placed(const std::string& path) {
    files_.push_back(path);
    const fs::path root = fs::path(root_).lexically_normal();
    fs::path folder = fs::path(path).lexically_normal().parent_path();
    if (folder.empty()) folder = ".";
    // Up to the root when the file lies under it; its own folder alone otherwise.
    const fs::path inside = root_.empty() ? fs::path() : folder.lexically_relative(root);
    // An empty result means no root, or one absolute and one relative path; a leading ".." means
    // the file lies outside the root. A folder equal to the root gives "." and counts as under it.
    const bool underRoot = !inside.empty() && *inside.begin() != "..";
    for (;;) {
        // Each folder is listed once, so many files in one folder cost a single folder sync.
        if (std::find(folders_.begin(), folders_.end(), folder.string()) == folders_.end())
            folders_.push_back(folder.string());
        if (!underRoot || folder == root || !folder.has_parent_path() || folder.parent_path() == folder)
            break;
        folder = folder.parent_path();
    }
}

bool AtomicWriteBatch::Sync(std::string& error) {
    return SyncUntil(std::chrono::steady_clock::time_point::max(), error);
}

// True means that no sync failed, not that all is durable: when the time runs out first, pending()
// is still above 0.
bool AtomicWriteBatch::SyncUntil(std::chrono::steady_clock::time_point until, std::string& error) {
    if (pending() == 0) return true;
    // Every file first: the folder syncs then also carry their renames.
    do {
        // synced_ is one index over both lists. With 3 files and 2 folders, 0 to 2 pick files and
        // 3 and 4 pick folders_[0] and folders_[1].
        const bool file = synced_ < files_.size();
        const std::string& path = file ? files_[synced_] : folders_[synced_ - files_.size()];
        if (!SyncPath(path, file ? 0 : O_DIRECTORY, error)) {
            // A failure forgets the whole batch, including what was not yet tried. pending() is 0
            // afterwards and another Sync would return true, so the caller must act on this false
            // and write the files again.
            files_.clear();
            folders_.clear();
            synced_ = 0;
            return false;
        }
        ++synced_;
    } while (synced_ < files_.size() + folders_.size() && std::chrono::steady_clock::now() < until);
    if (synced_ == files_.size() + folders_.size()) {
        files_.clear();
        folders_.clear();
        synced_ = 0;
        RunDurableWriteHook();
    }
    return true;
}

void SetDurableWriteHook(std::function<void()> hook) {
    DurableWriteHook() = std::move(hook);
}

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error,
                         Target target) {
    // The first failing step ends the chain, and the writer's destructor removes whatever
    // temporary is left.
    AtomicFileWriter writer(path, AtomicFileWriter::Durability::Synced, target);
    return writer.Open(error) && writer.Append(bytes, error) && writer.Commit(error);
}

bool WriteFileAtomically(const std::string& path, std::string_view text, std::string& error, Target target) {
    return WriteFileAtomically(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error, target);
}

bool IsAtomicWriteTemporary(const fs::path& path) {
    const std::string name = path.filename().string();
    // The shortest match has 13 characters: the dot, one character of the target's name, the 5 of
    // the marker and the 6 of the suffix. The check also keeps the subtraction below from wrapping
    // around.
    if (name.size() < 1 + kTempMarker.size() + kTempSuffix + 1 || name[0] != '.') return false;
    return name.compare(name.size() - kTempSuffix - kTempMarker.size(), kTempMarker.size(), kTempMarker) == 0;
}

namespace {

// The temporaries earlier versions wrote: "prefs.json.tmp.<pid>" and "<bundle>.ab.tmp".
bool IsOlderTemporary(const fs::path& path) {
    const std::string name = path.filename().string();
    if (name.ends_with(".ab.tmp")) return true;
    const std::size_t marker = name.rfind(".tmp.");
    // The process id must be there and be all digits. In "prefs.json.tmp.4711" the marker is at 10
    // and the digits run from 15 to the end; "notes.tmp.txt" does not match.
    return marker != std::string::npos && marker > 0 && marker + 5 < name.size() &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(marker + 5), name.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

int RemoveAtomicWriteLeftoversOf(const std::string& target) {
    const fs::path file(target);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string prefix = "." + file.filename().string() + std::string(kTempMarker);
    const std::string older = file.filename().string() + ".tmp.";
    std::error_code code;
    int removed = 0;
    for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
        const std::string name = it->path().filename().string();
        // The exact length keeps out longer names that merely begin the same way.
        const bool temporary = (name.size() == prefix.size() + kTempSuffix && name.starts_with(prefix)) ||
                               (name.starts_with(older) && IsOlderTemporary(it->path()));
        if (temporary && it->is_regular_file(code) && fs::remove(it->path(), code)) ++removed;
    }
    return removed;
}

int RemoveAtomicWriteLeftovers(const std::string& folder) {
    std::error_code code;
    // A link in the folder's place leads out of it: nothing there is the program's.
    if (!fs::is_directory(fs::symlink_status(folder, code))) return 0;
    // Collected first and removed afterwards, so the folders do not change while they are being
    // walked.
    std::vector<fs::path> leftovers;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, code),
         end;
         !code && it != end; it.increment(code))
        if ((IsAtomicWriteTemporary(it->path()) || IsOlderTemporary(it->path())) && it->is_regular_file(code))
            leftovers.push_back(it->path());
    int removed = 0;
    for (const fs::path& leftover : leftovers) {
        // A file that is already gone returns false without an error code, so it is neither
        // counted nor logged.
        if (fs::remove(leftover, code)) {
            ++removed;
        } else if (code) {
            Log::Warning("cannot remove the unfinished write ", leftover.string(), ": ", code.message());
        }
    }
    if (removed > 0) Log::Info("removed ", removed, " unfinished write(s) under ", folder);
    return removed;
}

}  // namespace engine
