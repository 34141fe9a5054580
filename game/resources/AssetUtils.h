// AssetUtils: whole-file reads for bundles (bounded, regular files only), MD5 digests in text form and emptying a folder.
// Bundles are stored in plain form, so the "Rijndael" pair only passes bytes through.
//
//   if (auto bytes = AssetUtils::RijndaelDecryptFile(FilePathTools::GetBundleLoadPath(name)))
//       bundle = engine::AssetBundle::LoadFromMemory(std::move(*bytes), name);
//   std::optional<std::string> md5 = AssetUtils::BuildFileMd5(path);   // 32 lower-case digits
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "resources/FileLimits.h"

class AssetUtils {
public:
    static void RijndaelFile(const std::string& filePath);
    // The file's bytes unchanged; nullopt when it does not exist or cannot be read (with an error log).
    static std::optional<std::vector<std::uint8_t>> RijndaelDecryptFile(const std::string& filePath);
    // Throws std::runtime_error when the file cannot be read, is not a regular file (a pipe, a
    // device, a link) or is larger than `limit` (FileLimits.h), without reading it then.
    static std::vector<std::uint8_t> AuthGetFileData(const std::string& fileUrl,
                                                     std::size_t limit = FileLimits::kBundle);
    // nullopt for a missing file, and after an error log for any read or digest failure.
    static std::optional<std::string> BuildFileMd5(const std::string& filename);
    static std::vector<std::uint8_t> CreateMD5(std::span<const std::uint8_t> data);
    static std::string FormatMD5(std::span<const std::uint8_t> data);
    // The MD5 (text form) and CRC-32 of a file, read a piece at a time so that a large file is
    // never held whole (a worker checks a download with it); false with `error` when it cannot be read.
    struct FileDigest {
        std::string md5;
        std::uint32_t crc = 0;
        std::uint64_t size = 0;
    };
    static bool DigestFile(const std::string& path, FileDigest& digest, std::string& error);
    // The same a piece at a time, so that work in steps (engine::BackgroundJob) stays short each:
    // Read adds up to `bytes` more; false with `error` when the file cannot be read.
    class FileDigester {
    public:
        explicit FileDigester(const std::string& path);
        ~FileDigester();
        FileDigester(const FileDigester&) = delete;
        FileDigester& operator=(const FileDigester&) = delete;
        bool Read(std::uint64_t bytes, std::string& error);
        bool AtEnd() const { return atEnd_; }
        // After the end: the digest of the whole file.
        bool Finish(FileDigest& digest, std::string& error);

    private:
        struct State;
        std::string path_;
        std::unique_ptr<State> state_;
        bool atEnd_ = false;
    };
    // The CRC-32 (zlib's) of `data`, as the bundle build writes it into the version file.
    static std::uint32_t Crc32(std::span<const std::uint8_t> data);
    // Deletes every file and subfolder inside `directory`; the folder itself stays. Failures
    // are logged and the rest is still deleted. Links are deleted as links, never followed; a
    // `directory` that is itself a link loses the link, not its target's contents.
    static void Empty(const std::filesystem::path& directory);
};
