#include "engine/core/WriteFileAtomically.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kTempMarker = ".tmp-";
constexpr std::size_t kTempSuffix = 6;  // mkstemp's XXXXXX

std::string Errno(int code) {
    return std::strerror(code);
}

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

// Writes, syncs when asked, closes; the errno of the first failure, 0 when all went well.
int WriteAndClose(int fd, std::span<const std::uint8_t> bytes, bool sync) {
    const bool ok = WriteAll(fd, bytes) && (!sync || ::fsync(fd) == 0);
    const int failure = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) return errno;
    return failure;
}

void SyncFolder(const fs::path& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

// A device or a pipe (/dev/stdout, /dev/full) is written to, never replaced by a file.
bool WriteToDevice(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + path + ": " + Errno(errno);
        return false;
    }
    if (const int failure = WriteAndClose(fd, bytes, false)) {
        error = "cannot write " + path + ": " + Errno(failure);
        return false;
    }
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
    const fs::path target(path);
    if (target.filename().empty()) {
        error = "\"" + path + "\" names no file";
        return false;
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code code;
    const fs::file_status existing = fs::status(target, code);
    if (fs::is_directory(existing)) {
        error = "cannot write " + path + ": a folder is in its place";
        return false;
    }
    if (fs::exists(existing) && !fs::is_regular_file(existing)) return WriteToDevice(path, bytes, error);
    fs::create_directories(folder, code);
    if (code) {
        error = "cannot create the folder of " + path + ": " + code.message();
        return false;
    }
    std::string temp = (folder / ("." + target.filename().string())).string();
    temp += kTempMarker;
    temp += std::string(kTempSuffix, 'X');
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot create a temporary file beside " + path + ": " + Errno(errno);
        return false;
    }
    temp = name.data();
    ::fchmod(fd, 0644);  // mkstemp makes it private; the file is an ordinary one
    if (const int failure = WriteAndClose(fd, bytes, true)) {
        error = "cannot write " + path + ": " + Errno(failure);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot move the new " + path + " into place: " + Errno(errno);
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view text, std::string& error) {
    return WriteFileAtomically(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}

bool IsAtomicWriteTemporary(const fs::path& path) {
    const std::string name = path.filename().string();
    if (name.size() < 1 + kTempMarker.size() + kTempSuffix + 1 || name[0] != '.') return false;
    return name.compare(name.size() - kTempSuffix - kTempMarker.size(), kTempMarker.size(), kTempMarker) == 0;
}

int RemoveAtomicWriteLeftovers(const std::string& folder) {
    std::error_code code;
    if (!fs::is_directory(folder, code)) return 0;
    std::vector<fs::path> leftovers;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, code),
         end;
         !code && it != end; it.increment(code))
        if (IsAtomicWriteTemporary(it->path()) && it->is_regular_file(code)) leftovers.push_back(it->path());
    int removed = 0;
    for (const fs::path& leftover : leftovers) {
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
