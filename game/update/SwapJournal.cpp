/*
 * Turns the text of a swap journal into the list of files to rename and the version file they
 * belong to. Read fetches the bytes under a size limit and hands them to Parse, which yields
 * nothing when the outer shape is wrong.
 */
#include "update/SwapJournal.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/ReadFileBounded.h"
#include "resources/DownloadPathGuard.h"
#include "resources/FileLimits.h"

std::optional<SwapJournal> SwapJournal::Parse(std::string_view text, std::string_view origin) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which then fails the
    // is_object test.
    const auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!json.is_object() || !json.contains("remote") || !json.contains("files") || !json["files"].is_array())
        return std::nullopt;
    std::optional<VersionInfo> remote = VersionInfo::Parse(json["remote"].dump(), origin);
    if (!remote) return std::nullopt;
    SwapJournal journal{{}, std::move(*remote)};
    // An entry that is not a string or fails the path check is skipped, and the rest still count.
    for (const auto& file : json["files"])
        if (file.is_string() && DownloadPathGuard::CheckRelativePath(file.get<std::string>(), "RecoverStaging"))
            journal.files.push_back(file.get<std::string>());
    return journal;
}

std::optional<SwapJournal> SwapJournal::Read(const std::string& path) {
    const engine::FileRead read = engine::ReadFileBounded(path, FileLimits::kSwapJournal);
    if (!read.ok()) {
        engine::Log::Error("更新: cannot read ", path, ": ", read.status == engine::FileRead::Status::Missing
                                                               ? std::string("it is missing")
                                                               : read.error);
        return std::nullopt;
    }
    return Parse(read.text(), path);
}
