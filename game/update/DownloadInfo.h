// DownloadInfo: a download job: one bundle file, where it comes from on the server and where
// it goes in the download folder ("<download>/<fileName>", fetched as "<...>.temp").
//
//   DownloadInfo job("ui/pic/uistudy.ab", md5, onDone);                  // <root>/<root version>/<file>
//   DownloadInfo job("bundles", "ui/pic/uistudy.ab", md5, onDone, onSizes); // join(<root>, dir, file)
//   DownloadInfo job("v2", "ui_pic_uistudy_0a1b.ab", ActivityResType::Bundle); // digest-named file
//
// A file name that would leave the download folder (see DownloadPathGuard) is refused with an
// error log: the job keeps empty url, savePath and tempPath and DownloadManager will not run it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "resources/ActivityResType.h"
#include "update/DownloadResult.h"

class DownloadInfo {
public:
    using CompleteOld = std::function<void(DownloadInfo&)>;
    using Complete = std::function<void(bool, const std::vector<std::uint8_t>*)>;
    using ProgressOld = std::function<void(int, int)>;
    using Progress = std::function<void(float)>;

    DownloadInfo(const std::string& filename, const std::string& md5, CompleteOld onComplete);
    DownloadInfo(const std::string& directoryName, const std::string& filename, const std::string& md5,
                 CompleteOld onComplete, ProgressOld onProgressChange);
    DownloadInfo(const std::string& directoryName, const std::string& fileNameWithMd5,
                 ActivityResType resType);

    std::string fileName;
    std::string fileMd5;
    std::string url;
    std::string savePath;
    std::string tempPath;
    float timeout = 20.0f;
    int NeedDownloadSize = 0;
    int downloadedSize = 0;
    CompleteOld onCompleteOld;
    Complete onComplete;
    ProgressOld onProgressChangeOld;
    Progress onProgressChange;
    int retry = 3;
    float currProgress = 0.0f;
    bool isFinished = false;
    DownloadResult result = DownloadResult::Unknown;

    void OnProgressChangeOld();

private:
    // savePath and tempPath from fileName, or all paths cleared when the name is refused.
    void SetLocalPaths();
};
