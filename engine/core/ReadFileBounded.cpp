/*
 * Opens a path, checks through the open descriptor what kind of file it is and how large, then
 * reads it step by step into one buffer. A failure at any stage returns a fresh result without
 * bytes, so a partial read never reaches the caller. Because the checks use the descriptor and not
 * the path, they describe the very file that is then read, even if the path is replaced meanwhile.
 */
#include "engine/core/ReadFileBounded.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "engine/core/ErrnoText.h"

namespace engine {
namespace {

constexpr std::size_t kReadStep = 1u << 20;

FileRead Refused(FileRead::Status status, std::string error) {
    FileRead read;
    read.status = status;
    read.error = std::move(error);
    return read;
}

std::string TooLargeText(const std::string& path, std::size_t limit) {
    return path + " is larger than " + std::to_string(limit) + " bytes, more than such a file can hold";
}

}  // namespace

FileRead ReadFileBounded(const std::string& path, std::size_t limit, Source source) {
    const bool stream = source == Source::Stream;
    // O_NONBLOCK: opening a pipe without a writer must not wait; O_NOFOLLOW: a link is refused.
    const int flags = O_RDONLY | O_CLOEXEC | (stream ? 0 : O_NOFOLLOW | O_NONBLOCK);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        // Saved first, since building the message strings may change errno.
        const int failure = errno;
        if (failure == ENOENT) return Refused(FileRead::Status::Missing, {});
        if (failure == ELOOP) return Refused(FileRead::Status::NotRegular, path + " is a symbolic link, not a file");
        return Refused(FileRead::Status::Failed, "cannot open " + path + ": " + ErrnoText(failure));
    }
    // Closes the descriptor on every way out, including an exception from growing the buffer.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return Refused(FileRead::Status::Failed, "cannot examine " + path + ": " + ErrnoText(errno));
    const bool regular = S_ISREG(info.st_mode);
    if (S_ISDIR(info.st_mode)) return Refused(FileRead::Status::NotRegular, path + " is a folder, not a file");
    if (!regular && !stream)
        return Refused(FileRead::Status::NotRegular, path + " is not a regular file (a pipe, a device or a socket)");
    // st_size counts only for a regular file; a stream is held to the limit by the loop below.
    if (regular && static_cast<std::uint64_t>(info.st_size) > limit)
        return Refused(FileRead::Status::TooLarge, TooLargeText(path, limit));

    FileRead read;
    read.bytes.reserve(regular ? static_cast<std::size_t>(info.st_size) : std::min(limit, kReadStep));
    // Up to one byte past the limit: a file that grew, or a stream, shows it is too large.
    for (;;) {
        const std::size_t done = read.bytes.size();
        if (done > limit) return Refused(FileRead::Status::TooLarge, TooLargeText(path, limit));
        // With a limit of 10, the first step asks for 11 bytes. If 11 arrive, the next pass
        // refuses the file; if 10 arrive, a last step of 1 reads nothing and the result is Ok.
        const std::size_t step = std::min(kReadStep, limit + 1 - done);
        read.bytes.resize(done + step);
        const ssize_t n = ::read(fd, read.bytes.data() + done, step);
        if (n < 0 && errno == EINTR) {
            // Drops the room just added, or its zero bytes would count as file content.
            read.bytes.resize(done);
            continue;
        }
        if (n < 0) return Refused(FileRead::Status::Failed, "cannot read " + path + ": " + ErrnoText(errno));
        // A read may give less than asked, so the buffer is cut to what came; only 0 means the
        // end.
        read.bytes.resize(done + static_cast<std::size_t>(n));
        if (n == 0) break;
    }
    read.status = FileRead::Status::Ok;
    return read;
}

}  // namespace engine
