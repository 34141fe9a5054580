// SwapJournal: the update's record of a swap in progress ("<staging>/swap.json": the files to
// rename into place and the version file they belong to), read back by the next start to finish
// a swap a kill interrupted. Reading it is bounded (FileLimits::kSwapJournal) and a journal that
// does not parse, or names a file outside the download folder, gives nothing or drops that name.
//
//   if (std::optional<SwapJournal> journal = SwapJournal::Read(path)) FinishSwap(journal->files, journal->remote);
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "update/VersionInfo.h"

struct SwapJournal {
    std::vector<std::string> files;
    VersionInfo remote;

    // Nullopt when `text` is not a journal; `origin` names it in the log.
    static std::optional<SwapJournal> Parse(std::string_view text, std::string_view origin);
    // The journal at `path`, or nullopt after an error log (missing, too large, not a file, unreadable).
    static std::optional<SwapJournal> Read(const std::string& path);
};
