/*
 * Decides whether an installed bundle can be used, by comparing file facts and CRC32 values with
 * the entries of the saved version file. Checks at start-up and checks during loads both end in
 * the same repair step, which copies the packaged file when that one matches the entry and
 * otherwise marks the entry for the update flow. Two pieces of state last for the whole game: the
 * parsed version file, refreshed when its size or time on disk changes, and the set of bundles
 * already reported as damaged. A key in that set is not repaired again, so a bundle without a good
 * copy costs one attempt and one message.
 */
#include "resources/InstalledBundles.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "engine/assets/AssetBundleRequest.h"
#include "engine/core/Log.h"
#include "engine/core/ReadFileBounded.h"
#include "engine/core/WriteFileAtomically.h"
#include "resources/AssetUtils.h"
#include "engine/core/Services.h"
#include "host/GameHost.h"
#include "resources/DownloadPathGuard.h"
#include "resources/FileLimits.h"
#include "resources/FilePathTools.h"
#include "resources/PathManager.h"
#include "update/VersionInfo.h"
#include "update/VersionManager.h"

namespace fs = std::filesystem;

namespace {

// The saved file parsed once and read again only when it changed on disk.
struct SavedFile {
    std::string path;
    std::uintmax_t size = 0;
    fs::file_time_type written{};
    std::optional<VersionInfo> parsed;
};

// The bundles already reported to the parent in this game.
struct ReportedBundles {
    // Repair also reads this set, so adding a key here both silences further messages and stops
    // further repair attempts.
    std::set<std::string> keys;
};

SavedFile& Saved() {
    return engine::RuntimeState<SavedFile>();
}

std::set<std::string>& Reported() {
    return engine::RuntimeState<ReportedBundles>().keys;
}

std::string SavedPath() {
    return FilePathTools::persistentDataPath_Platform() + "/" + VersionManager::Instance().versionFileName;
}

// The returned reference points into the shared cache, and a later call may replace what it refers
// to. Callers that go on to change the file or run repairs take a copy first.
const std::optional<VersionInfo>& SavedVersionFile() {
    SavedFile& saved = Saved();
    const std::string path = SavedPath();
    std::error_code error;
    // symlink_status does not follow links, so a link in place of the version file counts as no
    // saved file. The cache is emptied too, so entries of a file that has gone are not used.
    if (!fs::is_regular_file(fs::symlink_status(path, error))) {
        saved = SavedFile{};
        return saved.parsed;
    }
    const std::uintmax_t size = fs::file_size(path, error);
    const fs::file_time_type written = fs::last_write_time(path, error);
    if (saved.path == path && saved.size == size && saved.written == written) return saved.parsed;
    // Size and time were read before the parse, so a change made in between shows up as a mismatch
    // on the next call. Whatever the load returned is kept under that stamp and not tried again
    // until the file changes.
    saved = SavedFile{path, size, written, VersionManager::Instance().LoadVersionFileInDownloadPath()};
    return saved.parsed;
}

std::string InstalledPath(const std::string& key) {
    return FilePathTools::persistentDataPath_Platform() + "/" + key;
}

std::string PackagedPath(const std::string& key) {
    return FilePathTools::streamingAssetsPath_Platform() + "/" + key;
}

// Only a regular file of at most `limit` bytes is read; a pipe or a link is never opened.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path, std::size_t limit = FileLimits::kBundle) {
    engine::FileRead read = engine::ReadFileBounded(path, limit);
    if (read.ok()) return std::move(read.bytes);
    // A missing file is an ordinary answer and stays silent; the other failures, such as a file
    // above the limit, are logged. Callers see nullopt in both cases.
    if (read.status != engine::FileRead::Status::Missing) engine::Log::Error("InstalledBundles: ", read.error);
    return std::nullopt;
}

// Clears the entry's hash in the saved file (and in memory), so the update plan fetches it.
void MarkForUpdate(const std::string& key) {
    // Works on a copy, so the cached file keeps its old content until the new one is written and
    // read back through SavedVersionFile.
    std::optional<VersionInfo> saved = SavedVersionFile();
    bool changed = false;
    auto clear = [&key](VersionInfo& file) {
        bool found = false;
        for (auto& [name, group] : file.ResGroups)
            if (AssetBundleInfo* entry = group.AssetBundles.Find(key)) {
                // Only a hash that was still set counts as a change, so marking the same bundle
                // twice does not write the file again. The walk covers every group, since a key
                // may be listed in more than one.
                found = found || !entry->HashString.empty();
                entry->HashString.clear();
            }
        return found;
    };
    if (saved) changed = clear(*saved);
    VersionManager& versions = VersionManager::Instance();
    // The version data in memory is cleared even when there is no saved file. Its result is
    // ignored, because only a change to the saved copy calls for a write.
    clear(versions.localVersionFile);
    if (changed)
        versions.CreateFile(FilePathTools::persistentDataPath_Platform(), versions.versionFileName,
                            saved->ToJson());
}

// Writes the installed file `name`; false after an error log.
bool PutInPlace(const std::string& name, std::span<const std::uint8_t> bytes) {
    const std::string installed = InstalledPath(name);
    // Its folders are real ones, never a link that would carry the write elsewhere.
    if (!FilePathTools::MakeRealFolders(FilePathTools::persistentDataPath_Platform(), fs::path(name).parent_path()))
        return false;
    std::error_code error;
    // A folder in its place would keep the rename from landing; anything else the rename replaces.
    if (fs::is_directory(fs::symlink_status(installed, error))) fs::remove_all(installed, error);
    std::string writeError;
    if (engine::WriteFileAtomically(installed, bytes, writeError)) return true;
    engine::Log::Error("InstalledBundles: cannot put ", name, " in place: ", writeError);
    return false;
}

// The path file has no entry to check against, but it is small and always the packaged one.
void CheckPathFile() {
    const std::string name = PathManager::staticPathFile;
    const std::optional<std::vector<std::uint8_t>> packaged = ReadFile(PackagedPath(name), FileLimits::kPathFile);
    // A missing installed file reads as nullopt, which differs from the packaged bytes, so it is
    // copied as well. Without a readable packaged file nothing is touched.
    if (!packaged || ReadFile(InstalledPath(name), FileLimits::kPathFile) == packaged) return;
    engine::Log::Warning("InstalledBundles: ", name, " differs from the packaged one; copying it again");
    PutInPlace(name, *packaged);
}

void Report(const std::string& key) {
    if (!Reported().insert(key).second) return;
    engine::Log::Error("InstalledBundles: no good copy of ", key, " is in place; it waits for the update");
    GameHost::Instance().TellParent(InstalledBundles::kDamagedText, "确定");
}

}  // namespace

std::optional<AssetBundleInfo> InstalledBundles::SavedEntry(const std::string& key) {
    const std::optional<VersionInfo>& saved = SavedVersionFile();
    if (!saved) return std::nullopt;
    for (const auto& [name, group] : saved->ResGroups)
        if (const AssetBundleInfo* entry = group.AssetBundles.Find(key)) return *entry;
    return std::nullopt;
}

bool InstalledBundles::Matches(const AssetBundleInfo& entry, std::span<const std::uint8_t> bytes) {
    // Empty input is refused before the checksum: the usual CRC-32 of no bytes is 0, so an entry
    // with Crc 0 would otherwise accept an empty file.
    return !bytes.empty() && AssetUtils::Crc32(bytes) == entry.Crc;
}

engine::AssetBundle::BytesCheck InstalledBundles::CheckFor(const std::string& key) {
    std::optional<AssetBundleInfo> entry = SavedEntry(key);
    if (!entry) return {};
    return [entry = std::move(*entry)](std::span<const std::uint8_t> bytes) { return Matches(entry, bytes); };
}

// Returns true only after verified bytes have been written. An unsafe path, an unlisted key or one
// already reported gives false at once, with no marking and no message.
bool InstalledBundles::Repair(const std::string& key, std::string_view why) {
    if (!DownloadPathGuard::CheckRelativePath(key, "InstalledBundles.Repair")) return false;
    const std::optional<AssetBundleInfo> entry = SavedEntry(key);
    // Known to have no good copy this run: the parent was told, the update will bring it.
    if (!entry || Reported().count(key)) return false;
    engine::Log::Warning("InstalledBundles: ", key, " ", why, "; repairing it");
    const std::optional<std::vector<std::uint8_t>> packaged = ReadFile(PackagedPath(key));
    // The packaged file is held against the saved entry, not taken on its own word. If an update
    // has moved the entry from CRC 5 to CRC 9, a packaged file with CRC 5 is rejected, so a repair
    // cannot bring back old content.
    if (packaged && Matches(*entry, *packaged)) {
        if (PutInPlace(key, *packaged)) {
            engine::Log::Warning("InstalledBundles: ", key, " copied again from the packaged folder");
            return true;
        }
    } else {
        engine::Log::Error("InstalledBundles: the packaged ", key,
                           packaged ? " does not match its entry either" : " is not there");
    }
    // Reached both when the packaged copy is unusable and when writing it failed.
    MarkForUpdate(key);
    Report(key);
    return false;
}

void InstalledBundles::CheckAtStart() {
    // A copy, not a reference: Repair may rewrite the version file, and the cache would then be
    // replaced while the loops below still walk it.
    const std::optional<VersionInfo> saved = SavedVersionFile();
    if (!saved) return;
    CheckPathFile();
    for (const auto& [name, group] : saved->ResGroups)
        for (const auto& [key, entry] : group.AssetBundles) {
            if (!DownloadPathGuard::IsSafeRelativePath(key)) continue;
            std::error_code error;
            // A link in place of a folder on the way is removed, never followed.
            if (!FilePathTools::MakeRealFolders(FilePathTools::persistentDataPath_Platform(),
                                                fs::path(key).parent_path()))
                continue;
            const fs::file_status status = fs::symlink_status(InstalledPath(key), error);
            if (status.type() == fs::file_type::not_found) {
                // Not installed is no damage unless the packaged folder has it to give.
                if (fs::is_regular_file(PackagedPath(key), error)) Repair(key, "is missing");
            } else if (!fs::is_regular_file(status)) {
                Repair(key, "is not a file");
            } else if (const std::uintmax_t size = fs::file_size(InstalledPath(key), error); size == 0) {
                Repair(key, "is empty");
            } else if (size > FileLimits::kBundle) {
                // A failed file_size gives the largest uintmax_t value, so a file whose size
                // cannot be read is repaired here too.
                Repair(key, "is larger than any bundle");
            }
        }
}

std::optional<std::vector<std::uint8_t>> InstalledBundles::ReadChecked(const std::string& key) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadFile(InstalledPath(key));
    const std::optional<AssetBundleInfo> entry = SavedEntry(key);
    // With no entry there is nothing to compare, so the bytes go back as read, or nullopt if the
    // read failed.
    if (!entry) return bytes;
    if (bytes && Matches(*entry, *bytes)) return bytes;
    if (!Repair(key, bytes ? "does not match its entry in the version file" : "cannot be read"))
        return std::nullopt;
    // Reads the file that Repair has just written; its bytes were matched against the entry before
    // the write.
    return ReadFile(InstalledPath(key));
}

engine::Routine InstalledBundles::LoadAsync(std::string key,
                                            std::function<void(std::shared_ptr<engine::AssetBundle>)> done) {
    const std::string path = InstalledPath(key);
    auto request = engine::AssetBundle::LoadFromFileAsync(path, CheckFor(key));
    co_await *request;
    std::shared_ptr<engine::AssetBundle> bundle = request->bundle();
    std::error_code error;
    // Repair is tried for a file the check refused or one that is not there. A file that passes
    // its check but still gives no bundle is left alone, since copying the same bytes again would
    // not help.
    if (!bundle && (request->refused() || !fs::is_regular_file(path, error)) &&
        Repair(key, request->refused() ? "does not match its entry in the version file" : "is missing")) {
        request = engine::AssetBundle::LoadFromFileAsync(path, CheckFor(key));
        co_await *request;
        bundle = request->bundle();
    }
    // Runs once on every outcome, with null after a failure, so a waiting caller always gets its
    // answer.
    if (done) done(std::move(bundle));
}

