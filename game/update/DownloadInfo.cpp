/*
 * Works out the address and the local paths of one download from the names given to a constructor.
 * The three constructors differ in how they form the url and, for digest-named files, the file
 * name; each ends in SetLocalPaths, which derives the save and temporary paths or clears
 * everything.
 */
#include "update/DownloadInfo.h"

#include "engine/core/Log.h"
#include "resources/DownloadPathGuard.h"
#include "resources/FilePathTools.h"
#include "resources/PathManager.h"
#include "update/VersionManager.h"

DownloadInfo::DownloadInfo(const std::string& filename, const std::string& md5, CompleteOld onComplete)
    : fileName(filename), fileMd5(md5), onCompleteOld(std::move(onComplete)) {
    url = FilePathTools::AssetBundleDownloadPath() + "/" + VersionManager::Instance().GetResRootVersion() +
          "/" + fileName;
    SetLocalPaths();
}

DownloadInfo::DownloadInfo(const std::string& directoryName, const std::string& filename,
                           const std::string& md5, CompleteOld onComplete, ProgressOld onProgressChange)
    : fileName(filename),
      fileMd5(md5),
      onCompleteOld(std::move(onComplete)),
      onProgressChangeOld(std::move(onProgressChange)) {
    url = PathManager::Join(PathManager::Join(FilePathTools::AssetBundleDownloadPath(), directoryName),
                            fileName);
    SetLocalPaths();
}

DownloadInfo::DownloadInfo(const std::string& directoryName, const std::string& fileNameWithMd5,
                           ActivityResType resType) {
    if (fileNameWithMd5.size() >= 3) {
        // "ui_pic_uistudy_<md5>.ab": the parts before the last "_" are folders, the last the digest.
        const std::string stem = fileNameWithMd5.substr(0, fileNameWithMd5.size() - 3);
        // For "ui_pic_uistudy_0a1b.ab" the stem is "ui_pic_uistudy_0a1b": fileName becomes
        // "ui/pic/uistudy.ab" and fileMd5 "0a1b". Every underscore before the last one turns into
        // a folder, so folder and bundle names cannot contain one themselves.
        const std::size_t last = stem.rfind('_');
        std::string folders = last == std::string::npos ? std::string{} : stem.substr(0, last);
        for (char& c : folders)
            if (c == '_') c = '/';
        fileName = folders + ".ab";
        fileMd5 = last == std::string::npos ? stem : stem.substr(last + 1);
    } else {
        engine::Log::Error("DownloadInfo Error: the file name \"", fileNameWithMd5, "\" has no \".ab\"");
    }
    const std::string root = FilePathTools::AssetBundleDownloadPath();
    switch (resType) {
        case ActivityResType::Bundle:
            // The server file keeps its digest in the name, while the local copy is saved under
            // fileName without it.
            url = root + "/bundles/" + directoryName + "/" + fileNameWithMd5;
            break;
        case ActivityResType::Activity:
            url = root + "/activities/" + directoryName + "/" + fileNameWithMd5;
            break;
        default:
            engine::Log::Error("DownloadInfo Error:", ActivityResTypeName(resType));
            break;
    }
    // Runs last, since it reads fileName and may clear the url set above.
    SetLocalPaths();
}

void DownloadInfo::SetLocalPaths() {
    if (!DownloadPathGuard::CheckRelativePath(fileName, "DownloadInfo")) {
        url.clear();
        savePath.clear();
        tempPath.clear();
        return;
    }
    const std::string folder = FilePathTools::persistentDataPath_Platform();
    savePath = folder + "/" + fileName;
    tempPath = folder + "/" + fileName + ".temp";
}

void DownloadInfo::OnProgressChangeOld() {
    // Reports the sizes as they stand, so downloadedSize and NeedDownloadSize must be updated
    // before the call.
    if (onProgressChangeOld) onProgressChangeOld(downloadedSize, NeedDownloadSize);
}
