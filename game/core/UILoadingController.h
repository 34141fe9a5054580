// UILoadingController: the loading window, the first thing the player sees. On the first run,
// and whenever the packaged resource version changes, it copies the packaged bundles, the path
// file and then the version file into the download folder; then it loads the tables, the
// player data and audio, adds the activity rotation and one second later hands over to the
// consent flow and removes itself. That second is spent making the main screen ready (its
// template, its pictures decoded in the background and then uploaded to the window, its music),
// and the consent popup's template and pictures when it is still to be answered, one piece a
// frame, so the frame that opens either has only to clone it.
//
//   UILoadingController::DecodeLookAhead();        // before the window opens
//   UILoadingController::PrepareLookForWindow();   // once it is open
//   UILoadingController::Open();   // GameEntrance::Init, once the driver's first modules exist
//
// It is no managed window: it lives under the window parent but never in UIManager's list.
// A copy that fails (a bundle or the path file cannot be written) offers a retry through the
// message box, or through the window's own "ErrorPanel" while the box cannot be loaded; the
// version file is written only once everything else has arrived, so an interrupted first run
// copies again at the next start; a packaged bundle that cannot be read is such a failure too,
// and after a failure the count shows "学习资源准备失败", never "准备完成". Once the copy is done
// (or not needed) the installed bundles get their start-up check (InstalledBundles). The template "UILoading"
// shows the copy's progress in "Progress/Fill" (a filled image) and "TxtCount". When the start-up update is
// on (ResourceUpdater::IsEnabled) it runs after the copy and before the tables load, with its progress in the
// same two places.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BackgroundJob.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "update/ResourceUpdater.h"

namespace engine {
class AssetLoadRequest;
class Image;
class Text;
}  // namespace engine

class UILoadingController : public engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "UILoading";

    // Clones the built-in "UILoading" under the window parent and attaches the controller.
    static void Open();
    // Starts decoding the pictures of "UILoading" in the background, so that its first frame finds
    // them ready: called before the window opens, which takes about as long.
    static void DecodeLookAhead();
    // Hands the pictures of "UILoading" decoded so far to the window to upload: called once the
    // window exists, before the first frame, which then has only to draw them.
    static void PrepareLookForWindow();

    void Awake() override;
    // The first frame: the copy when it is needed, then the rest of the loading.
    void Start() override;
    void Update() override;

    // Copies the packaged files when the version manager asks for it; `recall` runs once they
    // have all arrived, or at once when nothing has to be copied.
    void CopyInitRes(std::function<void()> recall);
    // Copies one packaged file (read as a web request reads it) into the download folder: a step
    // for a worker thread (engine::BackgroundJob).
    static engine::BackgroundJob::Step CopyStreamingFileToPersistent(std::string strPath);
    static void InitTable();
    static void InitStorage();
    // Loads the main screen's bundles, pictures, template and music (and the consent popup's, when
    // it will open) into the caches the window and the audio take them from, the pictures decoded
    // on worker threads meanwhile.
    engine::Routine PreloadMainScreen();
    // Loads the main screen's music into the cache, its bundle and its clip on two frames.
    static engine::Routine LoadMainMusic();
    // Waits for the pictures still being decoded (none in a window: a second is plenty), so the
    // main screen finds them all ready, and hands them to the platform.
    void FinishPreload();
    // In a window: makes ready, a few milliseconds of it a frame, what the first drawing of the
    // template's window takes (its pictures at the size they are drawn, its texts), from a copy laid
    // out for a moment.
    static engine::Routine PrepareDrawingOf(std::string templatePath);
    // Hands a decoded picture to the platform to upload before its first frame.
    static void PrepareForWindow(const engine::AssetLoadRequest& request);

    // Runs the copy again after a failure (the retry of the message box and of "ErrorPanel").
    void RetryCopy();
    bool IsCopying() const { return _copying; }

private:
    void UpdateThenFinish();
    void ShowUpdateProgress(const ResourceUpdater::Progress& progress);
    void OnBundlesCopied(int attempt);
    void OnPathAndVersionFilesWritten(int attempt);
    void OnCopyFailed(int attempt, const std::string& what);
    // Tables, storage, audio, the rotation module, and the hand-over a second later.
    void FinishLoading();
    void ShowProgress(int arrived, int total);
    void ShowErrorPanel(const std::string& message);

    std::function<void()> _recall;
    // Callbacks of an earlier attempt find a newer number here and do nothing.
    int _copyAttempt = 0;
    bool _copying = false;
    bool _attemptFailed = false;
    // What the copy writes, to count what has arrived.
    std::vector<std::string> _expectedFiles;

    std::vector<std::shared_ptr<engine::AssetLoadRequest>> _preloads;

    engine::Ref<engine::Image> _fill;
    engine::Ref<engine::Text> _txtCount;
    engine::Ref<engine::GameObject> _errorPanel;
    engine::Ref<engine::Text> _txtError;
};
