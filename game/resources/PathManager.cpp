/*
 * Builds paths and URLs as plain text, without touching the disk or the network. The folder
 * getters append fixed names to the application's folders, while the URL methods prefix a relative
 * path with the download address. Going the other way, GetRelativePathByFullUrl strips that
 * prefix, and the save-path and streaming-path methods put the remainder under a local folder.
 */
#include "resources/PathManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "resources/FilePathTools.h"

std::string PathManager::downLoadPath() {
    return engine::Application::persistentDataPath() + "/DownLoad/";
}

std::string PathManager::assetBundleOutPath() {
    return engine::Application::dataPath() + "/AssetBundleOutNew/" + targetName;
}

std::string PathManager::dynAssetBundlePath() {
    return assetBundleOutPath() + "/" + dynSubPath;
}

std::string PathManager::dynPathFilePath() {
    return dynAssetBundlePath() + "/" + dynPathFile;
}

std::string PathManager::streamingPath_Platform() {
    return engine::Application::streamingAssetsPath() + "/" + targetName;
}

std::string PathManager::streamingAssetsPath_Platform() {
    return streamingPath_Platform();
}

std::string PathManager::streamingAssetsPath_Platform_ForWWWLoad() {
    return streamingAssetsPath_Platform();
}

std::string PathManager::Join(std::string_view left, std::string_view right) {
    // An empty part adds no slash, so the other comes back as it is. Only the left end is checked:
    // "a/" and "b" give "a/b", but "a" and "/b" give "a//b".
    if (left.empty()) return std::string(right);
    if (right.empty()) return std::string(left);
    std::string joined(left);
    if (joined.back() != '/') joined += '/';
    joined += right;
    return joined;
}

std::string PathManager::GetFullUrlFormResPath(std::string_view relativePath) {
    if (relativePath.empty()) {
        engine::Log::Error("relativePath Is Null");
        return {};
    }
    return Join(Join(FilePathTools::AssetBundleDownloadPath(), dynSubPath), relativePath);
}

std::string PathManager::GetActivityFullUrlByRelativePath(std::string_view relativePath) {
    if (relativePath.empty()) {
        engine::Log::Error("relativePath Is Null");
        return {};
    }
    return Join(Join(FilePathTools::AssetBundleDownloadPath(), ActivityResPath), relativePath);
}

std::string PathManager::GetRelativePathByFullUrl(std::string_view fullUrl) {
    // The closing slash belongs to the prefix, so the result starts without one: with download
    // path "D", "D/DynRes/ui/x.ab" becomes "ui/x.ab".
    const std::string prefix = Join(FilePathTools::AssetBundleDownloadPath(), dynSubPath) + "/";
    std::string out(fullUrl);
    // The search resumes where the text was cut, so a repeated prefix goes too. Text without the
    // prefix is returned unchanged.
    for (std::size_t at = out.find(prefix); at != std::string::npos; at = out.find(prefix, at))
        out.erase(at, prefix.size());
    return out;
}

std::string PathManager::GetLocalSavePathByFullUrl(std::string_view fullUrl) {
    return Join(FilePathTools::persistentDataPath_Platform(), GetRelativePathByFullUrl(fullUrl));
}

std::string PathManager::GetStreamingAssetsPathByFullUrl(std::string_view fullUrl) {
    return Join(streamingAssetsPath_Platform(), GetRelativePathByFullUrl(fullUrl));
}

std::string PathManager::GetLocalSavePathByRelativePath(std::string_view relativePath) {
    return Join(FilePathTools::persistentDataPath_Platform(), relativePath);
}
