// DownloadPathGuard: the one check for names that come from a version file, a path list or a
// download job before they become files in the download folder. A name that could climb out of
// the folder is refused with an error log, so a tampered version file cannot write elsewhere.
//
//   if (!DownloadPathGuard::CheckRelativePath(name, "CopyBundleToDownloadFolder")) return;
//   std::string file = FilePathTools::GetBundleLoadPath(name);
//
// A relative name is refused when it is empty, absolute ("/x", "C:x"), holds a backslash, a NUL
// or a ".." segment, or names one of the game's own files ("Version.txt", the path file,
// "prefs.json", in any letter case). A full save path (already joined onto a folder) may be absolute but is
// refused for a backslash, a NUL or a ".." segment.
#pragma once

#include <string_view>

class DownloadPathGuard {
public:
    static bool IsSafeRelativePath(std::string_view name);
    static bool IsSafeSavePath(std::string_view path);

    // The checks above with an error log naming `caller` and the refused text.
    static bool CheckRelativePath(std::string_view name, std::string_view caller);
    static bool CheckSavePath(std::string_view path, std::string_view caller);
};
