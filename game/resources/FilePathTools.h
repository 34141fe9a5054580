// FilePathTools: the download folder (writable copy of the bundles), the packaged folder
// (read-only, read through web requests), the server root of remote resources and small file
// operations on them.
//
//   std::string file = FilePathTools::GetBundleLoadPath("ui/pic/uistudy.ab");  //
//   <download>/ui/pic/uistudy.ab std::string root = FilePathTools::AssetBundleDownloadPath(); // <server
//   URL>android
//
// Download folder: <persistent data>/DownLoad/android. Packaged folder: <streaming assets>/android.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class FilePathTools {
public:
    static inline const std::string targetName = "android";

    static std::string persistentDataPath_Platform();
    static std::string persistentDataPath_Platform_ForWWWLoad();
    static std::string streamingAssetsPath_Platform();
    static std::string streamingAssetsPath_Platform_ForWWWLoad();
    // Build-time folders, not used while the game runs.
    static std::string assetBundleOutPath();
    static std::string assetBundleOutPath_ForWWWLoad();

    // The configured server URL followed directly by "android"; "android" alone, after an
    // error log, while the settings asset is missing.
    static std::string AssetBundleDownloadPath();
    static std::string AssetBundleLoadPath();
    static std::string GetBundleLoadPath(std::string_view relativePath);

    // Subfolders' files first (in listing order), then the folder's own; ".meta" files left out.
    static std::vector<std::filesystem::path> GetFiles(const std::string& path);
    static void CreateFolderByFilePath(const std::string& path);
    static void CreateFolder(const std::string& path);
    static std::string NormalizePath(std::string_view path);
    static std::string GetAssetEditorPath(std::string_view path);
    static std::string GetRelativePath(std::string_view fullPath);
    // Throws std::out_of_range when `oldValue` does not occur in `str`.
    static std::string ReplaceFirst(std::string_view str, std::string_view oldValue,
                                    std::string_view newValue);
    static void CreateDirectory(const std::string& filePath);
    static bool IsFileExists(std::string_view path);
    // Makes every folder of `relative` under `root` a real folder: a file, a link or anything else
    // in the place of one is removed (a link, never its target) and a folder made. False, with
    // an error log, when one cannot be made.
    [[nodiscard]] static bool MakeRealFolders(const std::filesystem::path& root, const std::filesystem::path& relative);
    // Creates the destination's folder and copies over an existing file; failures are logged.
    [[nodiscard]] static bool CopyFile(const std::string& fromFilePath, const std::string& toFilePath);
};
