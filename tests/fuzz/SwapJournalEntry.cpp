#include <string>

#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "resources/DownloadPathGuard.h"
#include "update/SwapJournal.h"

namespace fuzz {

void SwapJournal(Bytes input) {
    const std::optional<::SwapJournal> journal = ::SwapJournal::Parse(AsText(input.data(), input.size()), "swap.json");
    if (!journal) return;
    for (const std::string& file : journal->files)
        if (!DownloadPathGuard::IsSafeRelativePath(file)) Fail("the journal let through the name " + file);
    // The version file it carries is written again as the saved one: it must read back.
    if (!VersionInfo::Parse(journal->remote.ToJson(), "saved")) Fail("the journal's version file does not read back");
}

}  // namespace fuzz
