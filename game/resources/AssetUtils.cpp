/*
 * Reads files whole within a size limit, computes their MD5 and CRC-32, and empties folders. The
 * whole-file readers share engine::ReadFileBounded and differ in how a failure reaches the caller:
 * as nullopt, or as an exception, which BuildFileMd5 turns back into nullopt. FileDigester serves
 * files too large to hold: construct it, call Read until AtEnd, then Finish, while its State
 * carries the stream, both running checksums and the buffer from call to call. DigestFile runs
 * that sequence in one go.
 */
#include "resources/AssetUtils.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include <zlib.h>

#include "engine/core/Log.h"
#include "engine/core/ReadFileBounded.h"
#include "resources/FileLimits.h"
#include "util/Md5Help.h"

namespace fs = std::filesystem;

void AssetUtils::RijndaelFile(const std::string&) {}

std::optional<std::vector<std::uint8_t>> AssetUtils::RijndaelDecryptFile(const std::string& filePath) {
    engine::FileRead read = engine::ReadFileBounded(filePath, FileLimits::kBundle);
    // The bytes are a member of the result, which a plain return would copy; the move hands over
    // the buffer.
    if (read.ok()) return std::move(read.bytes);
    // A missing file gives nullopt without a log, so a caller may probe for a bundle that is not
    // installed.
    if (read.status != engine::FileRead::Status::Missing) engine::Log::Error("RijndaelDecryptFile: ", read.error);
    return std::nullopt;
}

std::vector<std::uint8_t> AssetUtils::AuthGetFileData(const std::string& fileUrl, std::size_t limit) {
    engine::FileRead read = engine::ReadFileBounded(fileUrl, limit);
    if (read.status == engine::FileRead::Status::Missing) throw std::runtime_error("cannot open " + fileUrl);
    if (!read.ok()) throw std::runtime_error(read.error);
    return std::move(read.bytes);
}

std::optional<std::string> AssetUtils::BuildFileMd5(const std::string& filename) {
    std::error_code error;
    // Tested first so that a missing file stays silent; AuthGetFileData would throw and end in the
    // log below.
    if (!fs::exists(filename, error)) return std::nullopt;
    try {
        const std::vector<std::uint8_t> digest = CreateMD5(AuthGetFileData(filename));
        // Thrown only to reach the handler below, so a failed digest is logged like a failed read.
        if (digest.empty()) throw std::runtime_error("the MD5 digest of " + filename + " failed");
        return FormatMD5(digest);
    } catch (const std::exception& failure) {
        engine::Log::Error("BuildFileMd5 fail, error: ", failure.what());
        return std::nullopt;
    }
}

std::vector<std::uint8_t> AssetUtils::CreateMD5(std::span<const std::uint8_t> data) {
    return Md5Help::CreateMD5(data);
}

std::string AssetUtils::FormatMD5(std::span<const std::uint8_t> data) {
    return Md5Help::FormatMD5(data);
}

void AssetUtils::Empty(const fs::path& directory) {
    std::error_code error;
    // A folder that is a link would have the target's contents deleted, wherever it points.
    if (fs::is_symlink(directory, error)) {
        engine::Log::Warning("Empty: ", directory.string(), " is a link; removing the link only");
        if (!fs::remove(directory, error) && error)
            engine::Log::Error("Empty: cannot delete ", directory.string(), ": ", error.message());
        return;
    }
    // The entries are collected before anything is deleted, because changing a folder during a
    // directory_iterator walk leaves open which entries it still shows.
    std::vector<fs::path> files, folders;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        // Links are removed as links, never followed into their target.
        if (!it->is_symlink(error) && it->is_directory(error))
            folders.push_back(it->path());
        else
            files.push_back(it->path());
    }
    if (error) engine::Log::Error("Empty: cannot list ", directory.string(), ": ", error.message());
    for (const auto& file : files)
        if (!fs::remove(file, error) && error)
            engine::Log::Error("Empty: cannot delete ", file.string(), ": ", error.message());
    for (const auto& folder : folders)
        if (fs::remove_all(folder, error) == static_cast<std::uintmax_t>(-1) || error)
            engine::Log::Error("Empty: cannot delete ", folder.string(), ": ", error.message());
}

struct AssetUtils::FileDigester::State {
    std::ifstream in;
    std::string refusal;  // why the file is not read at all
    Md5Help::Stream md5;
    uLong crc = crc32(0L, Z_NULL, 0);
    std::uint64_t size = 0;
    // One buffer of 1 MiB (1 << 20 bytes) reused for each piece, which bounds the memory whatever
    // the file size.
    std::vector<std::uint8_t> piece = std::vector<std::uint8_t>(1u << 20);
};

AssetUtils::FileDigester::FileDigester(const std::string& path) : path_(path), state_(std::make_unique<State>()) {
    // A pipe would block the read for good, a link lead elsewhere.
    std::error_code status;
    // symlink_status looks at the path itself, so a link is refused even when it points to a
    // regular file. A missing file is refused here too. The constructor only notes the refusal;
    // the first Read reports it.
    if (!fs::is_regular_file(fs::symlink_status(path, status)))
        state_->refusal = path + " is not a regular file";
    else
        state_->in.open(path, std::ios::binary);
}

// Defined here because std::unique_ptr needs the complete State to delete it, and the header only
// declares that type.
AssetUtils::FileDigester::~FileDigester() = default;

// After a false, AtEnd() is still false, so a loop on AtEnd() must stop at the first failure, as
// DigestFile does.
bool AssetUtils::FileDigester::Read(std::uint64_t bytes, std::string& error) {
    State& s = *state_;
    if (!s.refusal.empty()) {
        error = s.refusal;
        return false;
    }
    if (!s.in.is_open()) {
        error = "cannot read " + path_;
        return false;
    }
    for (std::uint64_t read = 0; read < bytes && !atEnd_;) {
        // The last piece is cut to what was asked for: Read of 2.5 MiB takes pieces of 1, 1 and
        // 0.5 MiB.
        const auto want = static_cast<std::streamsize>(std::min<std::uint64_t>(s.piece.size(), bytes - read));
        s.in.read(reinterpret_cast<char*>(s.piece.data()), want);
        const auto got = static_cast<std::size_t>(s.in.gcount());
        if (s.in.bad()) {
            error = "cannot read " + path_ + " (read error)";
            return false;
        }
        s.md5.Add(std::span(s.piece.data(), got));
        s.crc = crc32(s.crc, s.piece.data(), static_cast<uInt>(got));
        s.size += got;
        read += got;
        // A short piece means the end. The peek finds it when the file stops exactly at a piece
        // boundary: a 1 MiB file gives a full piece, and atEnd_ is set without another, empty
        // read. An empty file gives 0 bytes and ends at once.
        if (got < static_cast<std::size_t>(want) || s.in.peek() == std::ifstream::traits_type::eof()) atEnd_ = true;
    }
    return true;
}

// Digests whatever has been added so far and does not check AtEnd() itself, so calling it early
// gives the digest of the first part only.
bool AssetUtils::FileDigester::Finish(FileDigest& digest, std::string& error) {
    const std::vector<std::uint8_t> sum = state_->md5.Finish();
    if (sum.empty()) {
        error = "the MD5 digest of " + path_ + " failed";
        return false;
    }
    digest.md5 = FormatMD5(sum);
    digest.crc = static_cast<std::uint32_t>(state_->crc);
    digest.size = state_->size;
    return true;
}

bool AssetUtils::DigestFile(const std::string& path, FileDigest& digest, std::string& error) {
    FileDigester digester(path);
    while (!digester.AtEnd())
        if (!digester.Read(std::uint64_t{1} << 30, error)) return false;
    return digester.Finish(digest, error);
}

std::uint32_t AssetUtils::Crc32(std::span<const std::uint8_t> data) {
    uLong crc = crc32(0L, Z_NULL, 0);
    std::size_t offset = 0;
    while (offset < data.size()) {
        // zlib takes the length as uInt, which is narrower than std::size_t on 64-bit platforms,
        // so the data goes in by chunks of at most 1 GiB: 2.5 GiB runs as 1, 1 and 0.5. Empty data
        // skips the loop and gives 0.
        const auto chunk = static_cast<uInt>(std::min<std::size_t>(data.size() - offset, 1u << 30));
        crc = crc32(crc, data.data() + offset, chunk);
        offset += chunk;
    }
    return static_cast<std::uint32_t>(crc);
}
