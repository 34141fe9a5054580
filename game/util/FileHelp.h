// FileHelp: small synchronous file-system helpers (reached as myHelp::CreateFile and so on).
//
//   myHelp::CreateFile(persistentPath, "MyLog.txt", text);   // writes "<dir>/mylog.txt"
//   auto xmls = myHelp::GetAllFile(folder, ".xml", true);
//
// GetAllFile logs and returns nothing for a bad root; DelectDir, CreateFile and ReadTxt let
// file-system failures reach the caller as exceptions (std::filesystem::filesystem_error or
// std::runtime_error).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class FileHelp {
public:
    // Files directly in `root`, then each subfolder's whole tree, filtered as GetFileInDir does.
    static std::vector<std::string> GetAllFile(const std::string& root, std::string_view extraName,
                                               bool hasExtraName);
    // Skips ".DS_Store" and ".meta" files and, when `extraName` is set, paths that do not contain
    // it; lists full paths, or the folder joined with the file name without extension.
    static std::vector<std::string> GetFileInDir(const std::vector<std::filesystem::path>& files,
                                                 std::string_view extraName, bool hasExtraName);
    // Deletes everything inside `path`; the folder itself stays.
    static void DelectDir(const std::string& path);
    // Writes `info` and a line feed to `path`/<fileName in lower case>, creating the folder. The
    // text goes to a temporary file renamed into place, so a failed write keeps the old file.
    static void CreateFile(const std::string& path, const std::string& fileName, std::string_view info);
    // Every line of the file joined with no separator.
    static std::string ReadTxt(const std::string& path);
};
