/*
 * Builds the paths and URLs that bundles are loaded from and does the file work around them. The
 * platform paths append targetName to a base taken from PathManager, Application or the server
 * settings. GetBundleLoadPath and IsFileExists both start from persistentDataPath_Platform(), so
 * they mean the same folder. CreateFolder, where the simple folder helpers end, logs a failure and
 * returns nothing, while MakeRealFolders and CopyFile also tell the caller.
 */
#include "resources/FilePathTools.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/WriteFileAtomically.h"
#include "resources/AssetConfigController.h"
#include "resources/ConfigurationController.h"
#include "resources/PathManager.h"

namespace fs = std::filesystem;

std::string FilePathTools::persistentDataPath_Platform() {
    // No separator is added, so downLoadPath() has to end in one.
    return PathManager::downLoadPath() + targetName;
}

std::string FilePathTools::persistentDataPath_Platform_ForWWWLoad() {
    return "file:///" + persistentDataPath_Platform();
}

std::string FilePathTools::streamingAssetsPath_Platform() {
    return engine::Application::streamingAssetsPath() + "/" + targetName;
}

std::string FilePathTools::streamingAssetsPath_Platform_ForWWWLoad() {
    return streamingAssetsPath_Platform();
}

std::string FilePathTools::assetBundleOutPath() {
    std::error_code error;
    // Starts from the working directory, while the ForWWWLoad form starts from dataPath(); the two
    // name one folder only when those agree.
    return fs::current_path(error).string() + "/AssetBundleOut/" + targetName;
}

std::string FilePathTools::assetBundleOutPath_ForWWWLoad() {
    return "file:///" + engine::Application::dataPath() + "/AssetBundleOut/" + targetName;
}

std::string FilePathTools::AssetBundleDownloadPath() {
    const ConfigurationController* config = ConfigurationController::Instance();
    // Without settings there is no server to name, so the result is the bare target name and not a
    // usable URL.
    if (!config) return targetName;
    return config->ResServerURL() + targetName;
}

std::string FilePathTools::AssetBundleLoadPath() {
    const AssetConfigController* config = AssetConfigController::Instance();
    // Missing settings count as bundles switched off.
    return config && config->UseAssetBundle ? persistentDataPath_Platform_ForWWWLoad()
                                            : engine::Application::dataPath();
}

// Joins without checking, so a name from a version file must pass
// DownloadPathGuard::CheckRelativePath first.
std::string FilePathTools::GetBundleLoadPath(std::string_view relativePath) {
    return persistentDataPath_Platform() + "/" + std::string(relativePath);
}

// Files of subfolders come before the folder's own: with "a.txt", "a.txt.meta" and "sub/b.txt" the
// result is "sub/b.txt", "a.txt". A folder that cannot be listed adds nothing and logs nothing.
std::vector<fs::path> FilePathTools::GetFiles(const std::string& path) {
    std::vector<fs::path> files, ownFiles;
    std::error_code error;
    for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        if (it->is_directory(error)) {
            auto inner = GetFiles(it->path().string());
            files.insert(files.end(), inner.begin(), inner.end());
        } else if (it->path().extension() != ".meta") {
            ownFiles.push_back(it->path());
        }
    }
    files.insert(files.end(), ownFiles.begin(), ownFiles.end());
    return files;
}

void FilePathTools::CreateFolderByFilePath(const std::string& path) {
    // Drops the last part: "a/b/c.txt" makes "a/b", and a bare "c.txt" has no parent to make.
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) CreateFolder(parent.string());
}

void FilePathTools::CreateFolder(const std::string& path) {
    std::error_code error;
    if (!fs::exists(path, error)) fs::create_directories(path, error);
    if (error) engine::Log::Error("CreateFolder: cannot create ", path, ": ", error.message());
}

std::string FilePathTools::NormalizePath(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string FilePathTools::GetAssetEditorPath(std::string_view path) {
    return "Assets/Export/" + std::string(path);
}

// With the data path "/game/Assets", "/game/Assets/Export/x" becomes "Assets/Export/x". Slashes
// are unified first so that a path with backslashes can match. A path without the data path in it
// throws std::out_of_range from ReplaceFirst.
std::string FilePathTools::GetRelativePath(std::string_view fullPath) {
    return ReplaceFirst(NormalizePath(fullPath), engine::Application::dataPath(), "Assets");
}

std::string FilePathTools::ReplaceFirst(std::string_view str, std::string_view oldValue,
                                        std::string_view newValue) {
    // Only the first match changes: "ab" to "x" in "abab" gives "xab". An empty oldValue matches
    // at 0, which puts newValue in front.
    const std::size_t at = str.find(oldValue);
    if (at == std::string_view::npos)
        throw std::out_of_range("ReplaceFirst: \"" + std::string(oldValue) + "\" does not occur");
    std::string out(str);
    out.replace(at, oldValue.size(), newValue);
    return out;
}

// Takes a file path, not a folder: only the parent is created.
void FilePathTools::CreateDirectory(const std::string& filePath) {
    if (!filePath.empty()) CreateFolderByFilePath(filePath);
}

bool FilePathTools::IsFileExists(std::string_view path) {
    std::error_code error;
    return fs::is_regular_file(persistentDataPath_Platform() + "/" + std::string(path), error);
}

// Makes each folder of `relative` below `root` in turn, the last part included, so pass a folder
// and not a file path. The root must exist, as folders are made one level at a time, and ".." is
// not filtered here.
bool FilePathTools::MakeRealFolders(const fs::path& root, const fs::path& relative) {
    fs::path folder = root;
    for (const fs::path& part : relative) {
        if (part.empty() || part == ".") continue;
        folder /= part;
        std::error_code error;
        // symlink_status does not follow links, so a link to a folder is not taken for one. It is
        // removed and replaced by a real folder, which keeps later writes under the root.
        const fs::file_status status = fs::symlink_status(folder, error);
        if (fs::is_directory(status)) continue;
        if (status.type() != fs::file_type::not_found) {
            engine::Log::Warning("FilePathTools: ", folder.string(), " is not a folder; making it one again");
            fs::remove(folder, error);
        }
        fs::create_directory(folder, error);
        // Checked again because create_directory reports no error when a link to a folder still
        // stands there after a failed remove.
        if (error || !fs::is_directory(fs::symlink_status(folder, error))) {
            engine::Log::Error("FilePathTools: cannot make the folder ", folder.string(),
                               error ? ": " + error.message() : std::string());
            return false;
        }
    }
    return true;
}

bool FilePathTools::CopyFile(const std::string& fromFilePath, const std::string& toFilePath) {
    std::ifstream in(fromFilePath, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    // A source that did not open also yields empty bytes; testing it before the write keeps an
    // empty file from replacing the target.
    if (!in.is_open() || in.bad())
        error = "cannot read the source";
    else if (!engine::WriteFileAtomically(toFilePath, bytes, error) && error.empty())
        error = "cannot write the copy";
    if (!error.empty()) engine::Log::Error("CopyFile: ", fromFilePath, " -> ", toFilePath, ": ", error);
    // The text doubles as the result, which is why a failed write without a message is given one
    // above.
    return error.empty();
}
