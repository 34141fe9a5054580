#include "resources/DownloadPathGuard.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace {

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
    return path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos;
}

}  // namespace

bool DownloadPathGuard::IsSafeRelativePath(std::string_view name) {
    if (name.empty() || name.front() == '/' || HasForbiddenCharacter(name)) return false;
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    return !HasParentSegment(name);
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
