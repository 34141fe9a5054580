/*
 * Decides which names at the top of the data folder belong to the game, and builds the other rules
 * on that: which outputs are refused, when the folder may be emptied and when it may be marked.
 * Lock holds the folder through an flock on a file inside it. The run takes the lock first, then
 * empties the folder if asked, then marks it, because emptying removes the marker too. Reasons for
 * a refusal go back to the caller as text; problems the run can live with are only logged here.
 */
#include "app/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/ErrnoText.h"
#include "engine/core/Log.h"
#include "engine/core/WriteFileAtomically.h"

namespace fs = std::filesystem;

namespace DataFolder {
namespace {

// The files the game keeps at the top of its folder, each with the temporaries of its writes.
// The debug log is written as "mylog.txt" (the file helper lowers its name).
constexpr const char* kOwnFiles[] = {kMarker, kLockFile, "prefs.json", "mylog.txt"};

// Knows two shapes, such as ".prefs.json.tmp-x" and "prefs.json.tmp.x". The 5 is the length of
// ".tmp.", so "prefs.json.tmp." with nothing after it does not match.
bool IsTemporaryOf(const std::string& name, const std::string& file) {
    return name.starts_with("." + file + ".tmp-") ||
           (name.starts_with(file + ".tmp.") && name.size() > file.size() + 5);
}

}  // namespace

// Names must match exactly, case included. A new file the game keeps at the top of its folder has
// to be added to this list, or Empty refuses the folder and Mark leaves it unmarked.
bool IsGameEntry(const std::string& name) {
    if (name == "DownLoad") return true;
    // Both tests may share a dot, so "prefs.json.bad" matches as well as "prefs.json.1.bad".
    if (name.starts_with("prefs.json.") && name.ends_with(".bad")) return true;
    for (const char* file : kOwnFiles)
        if (name == file || IsTemporaryOf(name, file)) return true;
    return false;
}

bool IsGameFile(const fs::path& path, const fs::path& folder) {
    std::error_code error;
    // Both sides are made absolute with links and ".." resolved, so another spelling of the same
    // place is still recognised. The weak form also accepts an output file that does not exist
    // yet.
    const fs::path where = fs::weakly_canonical(fs::absolute(path, error), error);
    const fs::path root = fs::weakly_canonical(fs::absolute(folder, error), error);
    const fs::path inside = where.lexically_relative(root);
    // Only the first component counts. With the folder /d, /d/DownLoad/a.png gives "DownLoad" and
    // is the game's; /d/shot.png is not, /x/a.png starts with ".." and /d itself gives ".".
    return !inside.empty() && *inside.begin() != ".." && *inside.begin() != "." &&
           IsGameEntry(inside.begin()->string());
}

std::string RefusalOfOutput(const fs::path& path, const fs::path& folder) {
    if (path.empty() || path.filename().empty()) return "\"" + path.string() + "\" names no file";
    std::error_code error;
    // A bare name such as "shot.png" has no parent path, so the current folder is checked for it.
    const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!fs::is_directory(parent, error))
        return "the folder " + parent.string() + " of " + path.string() + " does not exist (outputs make no folders)";
    // An existing plain file is no reason to refuse; only a folder in its place is.
    if (fs::is_directory(path, error)) return path.string() + " is a folder";
    if (IsGameFile(path, folder))
        return path.string() + " is one of the game's own files in its data folder; it is never written as an output";
    return {};
}

std::optional<Lock> Lock::Take(const fs::path& folder, Refusal& refusal, std::string& error) {
    // Set first, so each early return below reports Unusable without naming it again.
    refusal = Refusal::Unusable;
    std::error_code code;
    if (folder.empty()) {
        error = "the data folder is empty text; give a folder";
        return std::nullopt;
    }
    if (fs::status(folder, code).type() == fs::file_type::not_found) {
        fs::create_directories(folder, code);
        if (code) {
            error = "the data folder " + folder.string() + " cannot be made: " + code.message();
            return std::nullopt;
        }
    }
    // Asked again after the creation step, which is skipped when something of that name exists,
    // perhaps a plain file.
    if (!fs::is_directory(folder, code)) {
        error = "the data folder " + folder.string() + " is not a folder";
        return std::nullopt;
    }
    const std::string file = (folder / kLockFile).string();
    // O_CLOEXEC keeps child programs from inheriting the descriptor and with it the lock after the
    // game ends. O_NOFOLLOW fails on a link at this name instead of opening its target.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // When the open succeeded but the thing is no regular file, errno says nothing about it,
        // so EINVAL stands in.
        error = "the data folder " + folder.string() + " cannot be written to (" + file + ": " +
                engine::ErrnoText(fd < 0 ? errno : EINVAL) + ")";
        if (fd >= 0) ::close(fd);
        return std::nullopt;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting for the other game to end. The
    // lock belongs to this one open of the file, so a second Take in the same process is refused
    // as well.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept at once, since the calls below may change errno.
        const int failure = errno;
        // A file system without locks (a browser's store) has one game on it anyway.
        if (failure == ENOSYS || failure == ENOTSUP || failure == EOPNOTSUPP || failure == ENOLCK) {
            engine::Log::Warning("the data folder ", folder.string(), " cannot be locked (",
                                 engine::ErrnoText(failure), "); going on without the lock");
            refusal = Refusal::None;
            // The descriptor is kept although no lock is held, so the caller sees an ordinary
            // success.
            return Lock(fd);
        }
        ::close(fd);
        // Only EWOULDBLOCK means another holder; Start shows its message window for Taken alone.
        refusal = failure == EWOULDBLOCK ? Refusal::Taken : Refusal::Unusable;
        error = failure == EWOULDBLOCK
                    ? "the game is already running with the data folder " + folder.string() +
                          "; this one leaves it alone"
                    : "the data folder " + folder.string() + " cannot be locked: " + engine::ErrnoText(failure);
        return std::nullopt;
    }
    refusal = Refusal::None;
    return Lock(fd);
}

// The source is left with -1, so exactly one object closes the descriptor.
Lock::Lock(Lock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

Lock& Lock::operator=(Lock&& other) noexcept {
    // Without this test a self-assignment would close the descriptor it is about to keep.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

Lock::~Lock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
}

// Works in two passes, first listing and judging every entry, then deleting, so a refusal leaves
// the folder as it was. A missing folder counts as empty.
bool Empty(const fs::path& folder, std::string& error) {
    std::error_code ec;
    // Looks at the link itself, not its target, or the link test below could not see one.
    const fs::file_status status = fs::symlink_status(folder, ec);
    if (status.type() == fs::file_type::not_found) return true;
    if (fs::is_symlink(status)) {
        error = folder.string() + " is a symbolic link; --fresh empties only a real folder";
        return false;
    }
    if (!fs::is_directory(status)) {
        error = folder.string() + " is not a folder";
        return false;
    }
    // Only what the game itself puts there: a marker alone proves nothing (earlier versions wrote
    // it into any folder they were given).
    std::vector<fs::path> entries;
    std::string foreign;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (foreign.empty() && !IsGameEntry(name)) foreign = name;
        // The lock file stays: with it deleted, another game could create a new file of that name
        // and lock it while this one still runs.
        if (name != kLockFile) entries.push_back(it->path());
    }
    // Comes before the verdict on foreign entries, because a listing that broke off proves nothing
    // about the rest.
    if (ec) {
        error = "cannot list " + folder.string() + ": " + ec.message();
        return false;
    }
    if (!foreign.empty()) {
        error = folder.string() + " is not a data folder of this game (it holds " + foreign +
                ", which the game never puts there); --fresh leaves it alone";
        return false;
    }
    // remove_all deletes links as links, so nothing outside the folder is touched.
    for (const fs::path& entry : entries) {
        // Each entry is tried on its own; one that cannot be removed is logged and the others
        // still go.
        fs::remove_all(entry, ec);
        if (ec) engine::Log::Error("--fresh: cannot remove ", entry.string(), " (", ec.message(), ")");
    }
    return true;
}

void Mark(const fs::path& folder) {
    std::error_code ec;
    // The entry itself is tested, so even a dangling link of that name counts as a marker and is
    // left alone.
    if (fs::exists(fs::symlink_status(folder / kMarker, ec))) return;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (!IsGameEntry(it->path().filename().string())) return;  // a folder shared with other files
    // An incomplete listing could have missed a foreign file, so no marker is written.
    if (ec) return;
    engine::RemoveAtomicWriteLeftoversOf((folder / kMarker).string());
    std::string error;
    // A failure is only a warning, since Empty judges by the entries and does not need the marker.
    if (!engine::WriteFileAtomically((folder / kMarker).string(),
                                     std::string_view("This folder holds the stored data of kidsgame.\n"), error))
        engine::Log::Warning("The data folder cannot be marked as the game's: ", error);
}

}  // namespace DataFolder
