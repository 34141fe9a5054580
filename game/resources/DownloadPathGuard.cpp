/*
 * Judges names and paths by their text alone, without asking the file system. The Is functions
 * answer silently, and the Check functions wrap them with an error log, so the two pairs cannot
 * disagree on what is refused.
 */
#include "resources/DownloadPathGuard.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "resources/PathManager.h"

namespace {

// Compares whole segments between slashes, so "a..b" passes while "a/../b" fails at its second
// segment, characters 2 to 3. The min turns "no more slashes" into the end of the text, so the
// last segment is tested too.
bool HasParentSegment(std::string_view path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

bool HasForbiddenCharacter(std::string_view path) {
    // The segment search splits at "/" only, so a backslash, a separator on Windows, could hide a
    // "..". C file functions stop at a NUL and would open a shorter name than the one tested.
    return path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos;
}

// A bundle of this name would overwrite the file that records the installed set, the path
// file or the preferences (file systems may ignore case, so the comparison does too).
bool NamesOwnFile(std::string_view name) {
    while (name.substr(0, 2) == "./") name.remove_prefix(2);
    for (std::string_view own :
         {std::string_view("Version.txt"), std::string_view(PathManager::staticPathFile),
          std::string_view("prefs.json")})
        if (name.size() == own.size() &&
            std::equal(name.begin(), name.end(), own.begin(), [](char a, char b) {
                // The casts are needed because tolower is undefined for negative char values,
                // which UTF-8 bytes can be.
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return true;
    return false;
}

}  // namespace

bool DownloadPathGuard::IsSafeRelativePath(std::string_view name) {
    // The empty test must precede front(), which is undefined on an empty view.
    if (name.empty() || name.front() == '/' || HasForbiddenCharacter(name)) return false;
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    return !HasParentSegment(name) && !NamesOwnFile(name);
}

bool DownloadPathGuard::IsSafeSavePath(std::string_view path) {
    return !HasForbiddenCharacter(path) && !HasParentSegment(path);
}

bool DownloadPathGuard::CheckRelativePath(std::string_view name, std::string_view caller) {
    if (IsSafeRelativePath(name)) return true;
    engine::Log::Error(caller, ": refused the file name \"", name, "\", it would leave the download folder");
    return false;
}

bool DownloadPathGuard::CheckSavePath(std::string_view path, std::string_view caller) {
    if (IsSafeSavePath(path)) return true;
    engine::Log::Error(caller, ": refused the save path \"", path, "\", it would leave its folder");
    return false;
}
