// PathManager: the folder and file names of the resource system and the server URLs under the
// dynamic-resource folder "DynRes". Folders are composed by plain concatenation; "join" puts
// one "/" between two parts unless the left one already ends with it.
//
//   std::string url = PathManager::GetFullUrlFormResPath("ui/pic/x.ab");  //
//   <server>android/DynRes/ui/pic/x.ab std::string dir = PathManager::downLoadPath(); //
//   <persistent>/DownLoad/
//
// The folders derive from the application's folders, which never change while the game runs;
// they are read on each call so that tests with a fresh data folder see theirs.
#pragma once

#include <string>
#include <string_view>

class PathManager {
public:
    static inline const std::string targetName = "android";
    static inline const std::string TargetName = targetName;
    static inline const std::string dynSubPath = "DynRes";
    static inline const std::string ActivityResPath = "activities";
    static inline const std::string dynPathFile = "pathfile.json";
    static inline const std::string staticPathFile = "pathfileother.json";
    static inline const std::string DummyMaterialBundleName = "dummyMaterial";
    static constexpr const char* jsonConfigPath = "configs";

    static std::string downLoadPath();
    // Build-time folders, not used while the game runs.
    static std::string assetBundleOutPath();
    static std::string dynAssetBundlePath();
    static std::string dynPathFilePath();
    static std::string streamingPath_Platform();
    static std::string streamingAssetsPath_Platform();
    static std::string streamingAssetsPath_Platform_ForWWWLoad();

    // The platform join of two parts.
    static std::string Join(std::string_view left, std::string_view right);

    // Empty text, after the error "relativePath Is Null", for an empty argument.
    static std::string GetFullUrlFormResPath(std::string_view relativePath);
    static std::string GetActivityFullUrlByRelativePath(std::string_view relativePath);
    static std::string GetRelativePathByFullUrl(std::string_view fullUrl);
    static std::string GetLocalSavePathByFullUrl(std::string_view fullUrl);
    static std::string GetStreamingAssetsPathByFullUrl(std::string_view fullUrl);
    static std::string GetLocalSavePathByRelativePath(std::string_view relativePath);
};
