/*
 * Stores the input as prefs.json in an emptied scratch folder, opens it, changes one value and
 * opens it again, aborting if the change or an earlier value is lost.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "engine/core/Prefs.h"

namespace fuzz {

void PrefsFile(Bytes input) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(ScratchDir()) / "prefs";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = (folder / "prefs.json").string();
    // The stream is a temporary, so it is flushed and closed when this statement ends, before Open
    // reads the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
    engine::Prefs::Open(path);
    // Whatever the file held, what was loaded is kept, and a change is saved and read back.
    const std::string before = engine::Prefs::GetString("IsShowPrivacy", "none");
    if (!engine::Prefs::SetInt("fuzz.count", 7)) Fail("a change to loaded preferences was not saved");
    engine::Prefs::Open(path);
    if (engine::Prefs::GetInt("fuzz.count") != 7) Fail("a saved preference did not read back");
    // A key absent from the input gives "none" both times, so it passes as unchanged.
    if (engine::Prefs::GetString("IsShowPrivacy", "none") != before) Fail("a loaded preference changed when saved");
    engine::Prefs::Open({});
}

}  // namespace fuzz
