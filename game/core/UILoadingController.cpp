#include "core/UILoadingController.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "audio/AudioManager.h"
#include "host/GameHost.h"
#include "core/GameManager.h"
#include "core/StartupUpdate.h"
#include "core/WindowAhead.h"
#include "data/GameTables.h"
#include "data/StorageCommonData.h"
#include "data/StorageGuideData.h"
#include "data/StorageLanguage.h"
#include "data/Strings.h"
#include "data/StorageManager.h"
#include "data/StorageParentData.h"
#include "data/StorageProgressData.h"
#include "data/StoragePlayData.h"
#include "engine/assets/AssetLoadRequest.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/BackgroundJob.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/WeakCall.h"
#include "engine/core/WriteFileAtomically.h"
#include "engine/net/WebRequest.h"
#include "engine/template/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "resources/AssetConfigController.h"
#include "resources/FilePathTools.h"
#include "resources/InstalledBundles.h"
#include "resources/PathManager.h"
#include "resources/ResourcesManager.h"
#include "shell/UIMsgProtectionController.h"
#include "ui/UIManager.h"
#include "ui/UIMsgBoxController.h"
#include "ui/UiRoot.h"
#include "update/DownloadManager.h"
#include "update/ResourceUpdater.h"
#include "update/VersionManager.h"
#include "util/myHelp.h"

namespace fs = std::filesystem;

namespace {

constexpr float kHandOverSeconds = 1.0f;
constexpr const char* kMainWindow = "UI/Remote/Prefabs/UIMain/UIMain";
constexpr const char* kMainMusic = "Audio/MainBgm";
// Frames of the loading second after which the music is loaded even while pictures still decode.
constexpr int kMusicLatestFrame = 40;

// The bundle that holds `key` (a lower-case asset path), loaded now and given back later as any
// load's bundles are; what is taken from it meanwhile stays usable.
std::shared_ptr<engine::AssetBundle> LoadBundleHolding(const std::string& key) {
    std::vector<std::string> bundles;
    auto bundle = ResourcesManager::Instance().LoadBundle(key.substr(0, key.rfind('/')) + ".ab", bundles, 0);
    GameHost::Instance().StartRoutine(ResourcesManager::UnloadAssetbundle(bundles));
    return bundle;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
constexpr const char* kUpdatingText = "正在更新学习资源";
constexpr const char* kCopyFailedShort = "学习资源准备失败";
constexpr const char* kCopyFailedText = "学习资源准备失败\n请检查手机存储空间后点击确定重试";

}  // namespace

void UILoadingController::Open() {
    const auto loadingTemplate = engine::BuiltinResources::Load<engine::Template>(TemplatePath);
    engine::GameObject* parent = UiRoot::Instance().mRoot.Get();
    engine::GameObject* window =
        loadingTemplate ? myHelp::CloneAndSetParent(&loadingTemplate->Root(), parent) : nullptr;
    if (!window) {
        // Without its look the sequence must still run, or the game never starts.
        engine::Log::Error("UILoadingController.Open: cannot show the built-in \"", TemplatePath,
                           "\"; loading without it");
        window = engine::GameObject::Create("UILoading", parent, true);
    }
    window->AddComponent<UILoadingController>();
}

void UILoadingController::DecodeLookAhead() {
    const auto look = engine::BuiltinResources::Load<engine::TextAsset>(TemplatePath);
    if (!look) return;  // Open reports it
    engine::BuiltinResources::DecodeAhead(WindowAhead::SpritesOf(look->text));
}

void UILoadingController::PrepareLookForWindow() {
    engine::Runtime* runtime = engine::Runtime::Current();
    if (!runtime) return;
    for (const auto& picture : engine::BuiltinResources::DecodedAhead()) runtime->platform().Prepare(picture);
}

void UILoadingController::Awake() {
    engine::GameObject& root = *gameObject();
    if (engine::GameObject* fill = root.Find("Progress/Fill")) _fill = fill->GetComponent<engine::Image>();
    if (_fill) {
        // A template cannot say "Filled": its "type" member names the component.
        _fill->type = engine::Image::Type::Filled;
        _fill->fillMethod = engine::Image::FillMethod::Horizontal;
        _fill->fillOrigin = 0;
    }
    if (engine::GameObject* count = root.Find("TxtCount")) _txtCount = count->GetComponent<engine::Text>();
    _errorPanel = root.Find("ErrorPanel");
    if (engine::GameObject* text = root.Find("ErrorPanel/Box/TxtError"))
        _txtError = text->GetComponent<engine::Text>();
    if (engine::GameObject* retry = root.Find("ErrorPanel/Box/BtnRetry"))
        if (auto* button = retry->GetComponent<engine::Button>())
            button->onClick.AddListener(engine::WeakCall(this, &UILoadingController::RetryCopy));
    if (_errorPanel) _errorPanel->SetActive(false);
    ShowProgress(0, 0);
}

void UILoadingController::Start() {
    // What an interrupted update left is settled before anything reads the download folder.
    ResourceUpdater::RecoverStaging();
    CopyInitRes(engine::WeakCall(this, &UILoadingController::UpdateThenFinish));
}

void UILoadingController::UpdateThenFinish() {
    InstalledBundles::CheckAtStart();
    if (ResourceUpdater::IsEnabled() && !UIMsgProtectionController::WillAsk()) ShowUpdateProgress({});
    // The update runs on the driver: past its deadline it goes on after this window has gone.
    StartupUpdate::Begin(engine::WeakCall(this, &UILoadingController::ShowUpdateProgress),
                         engine::WeakCall(this, &UILoadingController::FinishLoading));
}

void UILoadingController::ShowUpdateProgress(const ResourceUpdater::Progress& progress) {
    if (_fill) _fill->SetFillAmount(progress.share);
    if (!_txtCount) return;
    _txtCount->text = Strings::Instance().Text(kUpdatingText) + " " + std::to_string(progress.bytesDone / 1024) + " KB  " +
                      std::to_string(progress.filesDone) + "/" + std::to_string(progress.filesTotal);
}

void UILoadingController::Update() {
    // After a failure the files that did arrive must not read as a finished copy.
    if (!_copying || _attemptFailed || _expectedFiles.empty()) return;
    // Copies land atomically, so a file that exists has arrived whole.
    int arrived = 0;
    std::error_code error;
    for (const std::string& file : _expectedFiles)
        if (fs::is_regular_file(file, error)) ++arrived;
    ShowProgress(arrived, static_cast<int>(_expectedFiles.size()));
}

void UILoadingController::CopyInitRes(std::function<void()> recall) {
    if (!VersionManager::Instance().IsNeedCopyFilesToDownloadPath()) {
        _copying = false;
        if (recall) recall();
        return;
    }
    _recall = std::move(recall);
    const int attempt = ++_copyAttempt;
    _copying = true;
    _attemptFailed = false;

    std::vector<std::string> names;
    if (AssetConfigController* config = AssetConfigController::Instance())
        for (const BundleGroup& group : config->Groups)
            for (std::string& path : group.GetInInitialPacketPaths()) names.push_back(std::move(path));
    names.push_back(PathManager::Join(PathManager::dynSubPath, PathManager::DummyMaterialBundleName));

    const std::string source = FilePathTools::streamingAssetsPath_Platform_ForWWWLoad();
    const std::string destination = FilePathTools::persistentDataPath_Platform();
    _expectedFiles.clear();
    for (const std::string& name : names) _expectedFiles.push_back(destination + "/" + name + ".ab");
    _expectedFiles.push_back(destination + "/" + PathManager::staticPathFile);
    ShowProgress(0, static_cast<int>(_expectedFiles.size()));

    DownloadManager* downloads =
        GameHost::Instance().GetGameInterface<DownloadManager>();
    if (!downloads) {
        OnCopyFailed(attempt, "there is no download module to copy the packaged bundles");
        return;
    }
    downloads->CopyBundleToDownloadFolder(
        source, destination, names, engine::WeakCall(this, &UILoadingController::OnBundlesCopied, attempt),
        engine::WeakCall(this, &UILoadingController::OnCopyFailed, attempt,
                         std::string("a packaged bundle could not be read or written")),
        true);
}

void UILoadingController::OnBundlesCopied(int attempt) {
    if (attempt != _copyAttempt || _attemptFailed) return;
    // Last of all the version file: its presence tells the next start that the copy is complete.
    // Both are written on a worker, as the bundles were, so no frame waits for their syncs.
    std::vector<engine::BackgroundJob::Step> steps{CopyStreamingFileToPersistent(PathManager::Join(
        FilePathTools::streamingAssetsPath_Platform_ForWWWLoad(), PathManager::staticPathFile))};
    if (auto writeVersion = VersionManager::Instance().InitialVersionFileWriting())
        steps.push_back([writeVersion = std::move(writeVersion)](std::string&) { return writeVersion(); });
    else
        steps.push_back([](std::string&) { return false; });
    auto failed = std::make_shared<std::size_t>(0);
    // Run for this window: its callbacks come only while the window is there.
    GameHost::Instance().StartRoutine(
        engine::RunInBackground(
            std::move(steps), engine::BackgroundJob::AtFailure::Stop,
            [failed](const engine::BackgroundJob::Result& result) {
                if (result.ok) return;
                if (!result.error.empty()) engine::Log::Error(result.error);
                *failed = result.step;
            },
            [this, attempt, failed](bool completed) {
                if (completed)
                    OnPathAndVersionFilesWritten(attempt);
                else if (*failed == 0)
                    OnCopyFailed(attempt,
                                 std::string("\"") + PathManager::staticPathFile + "\" could not be copied");
                else
                    OnCopyFailed(attempt, "the version file could not be written");
            }),
        this);
}

void UILoadingController::OnPathAndVersionFilesWritten(int attempt) {
    if (attempt != _copyAttempt || _attemptFailed) return;
    _copying = false;
    ShowProgress(static_cast<int>(_expectedFiles.size()), static_cast<int>(_expectedFiles.size()));
    if (auto recall = std::move(_recall)) recall();
}

void UILoadingController::OnCopyFailed(int attempt, const std::string& what) {
    if (attempt != _copyAttempt || _attemptFailed) return;
    _attemptFailed = true;
    engine::Log::Error("UILoadingController: the first-run copy failed: ", what);
    if (_txtCount) _txtCount->text = Strings::Instance().Text(kCopyFailedShort);

    UIMsgBoxController::Open(kCopyFailedText, "重试", false,
                             engine::WeakCall(this, &UILoadingController::RetryCopy));
    // The box is a bundled window: when the copy failed early it may not be loadable yet.
    if (!UIManager::Instance().GetOpenedWindow<UIMsgBoxController>()) ShowErrorPanel(kCopyFailedText);
}

void UILoadingController::ShowErrorPanel(const std::string& message) {
    if (_txtError) _txtError->text = Strings::Instance().Text(message);
    if (_errorPanel) {
        _errorPanel->SetActive(true);
        return;
    }
    engine::Log::Error("UILoadingController: \"", TemplatePath, "\" has no ErrorPanel; retrying in 3 s");
    GameHost::Instance().WaitForTime(
        this, [this] { RetryCopy(); }, 3.0f);
}

void UILoadingController::RetryCopy() {
    if (_copying && !_attemptFailed) return;
    if (_errorPanel) _errorPanel->SetActive(false);
    CopyInitRes(std::move(_recall));
}

engine::BackgroundJob::Step UILoadingController::CopyStreamingFileToPersistent(std::string strPath) {
    std::string fileName = fs::path(strPath).filename().string();
    std::string destination = FilePathTools::persistentDataPath_Platform() + "/" + fileName;
    return [strPath = std::move(strPath), fileName = std::move(fileName),
            destination = std::move(destination)](std::string& error) {
        if (fileName.empty()) {
            error = strPath + "拷贝pathFileOther失败，fileName为空 ";
            return false;
        }
        std::error_code removeError;
        fs::remove(destination, removeError);
        std::vector<std::uint8_t> bytes;
        std::string failure;
        if (engine::WebRequest::ReadLocalFile(strPath, bytes, failure) &&
            engine::WriteFileAtomically(destination, bytes, failure))
            return true;
        error = strPath + "拷贝pathFileOther失败:" + failure;
        return false;
    };
}

void UILoadingController::InitTable() {
    GameTables::LoadAll();
}

void UILoadingController::InitStorage() {
    StorageManager* storage = StorageManager::Instance();
    if (!storage) {
        engine::Log::Error("UILoadingController.InitStorage: the storage module is missing");
        return;
    }
    storage->Init({std::make_shared<StoragePlayData>(), std::make_shared<StorageCommonData>(),
                   std::make_shared<StorageGuideData>(), std::make_shared<StorageParentData>(),
                   std::make_shared<StorageProgressData>(), std::make_shared<StorageLanguage>()});
    // The parents' language from here on.
    if (auto language = storage->GetStorage<StorageLanguage>()) Strings::Instance().SetLanguage(language->Language());
}

void UILoadingController::FinishLoading() {
    InitTable();
    InitStorage();
    if (gameObject()) Strings::Instance().Localize(*gameObject());
    AudioManager::Instance().Init();
    GameHost::Instance().AddModule(std::make_shared<GameManager>());
    StartRoutine(PreloadMainScreen());
    GameHost::Instance().WaitForTime(
        this,
        [this] {
            FinishPreload();
            UIMsgProtectionController::Open();
            engine::GameObject::Destroy(gameObject());
        },
        kHandOverSeconds);
}

engine::Routine UILoadingController::PreloadMainScreen() {
    co_await engine::NextFrame{};  // not on the frame that loads the tables
    ResourcesManager& resources = ResourcesManager::Instance();
    // The consent popup opens first where it is still to be answered; it is made ready as well.
    std::vector<std::string> windows{kMainWindow};
    if (UIMsgProtectionController::WillAsk()) windows.push_back(UIMsgProtectionController::kTemplatePath);
    std::vector<std::string> sprites;
    for (const std::string& window : windows) {
        const std::string windowPath = Lower(window);
        const auto windowBundle = LoadBundleHolding(windowPath);
        if (!windowBundle) continue;  // the window's own load will log what is wrong
        if (const auto text =
                windowBundle->Load<engine::TextAsset>(windowPath.substr(windowPath.rfind('/') + 1)))
            for (std::string& sprite : WindowAhead::SpritesOf(text->text)) sprites.push_back(std::move(sprite));
        co_await engine::NextFrame{};
    }
    std::sort(sprites.begin(), sprites.end());
    sprites.erase(std::unique(sprites.begin(), sprites.end()), sprites.end());

    for (const std::string& sprite : sprites) {
        const std::string key = Lower(sprite);
        const std::size_t cut = key.rfind('/');
        if (cut == std::string::npos) continue;
        const auto bundle = engine::AssetBundle::GetLoaded(key.substr(0, cut) + ".ab");
        if (!bundle || !bundle->Contains(key.substr(cut + 1))) continue;
        if (auto request = bundle->LoadAssetAsync(key.substr(cut + 1), engine::AssetType::Sprite))
            _preloads.push_back(std::move(request));
    }
    // Each picture, once decoded, is handed to the window to upload, one a frame. The music comes
    // after them, so that its frame does not share the cores with the decoders, but no later than
    // most of the second: where the second passes faster than the decoders (a headless run), the
    // frame that opens the main screen must not load it as well.
    bool musicLoaded = false;
    for (int frame = 0; !_preloads.empty(); ++frame) {
        const auto done =
            std::find_if(_preloads.begin(), _preloads.end(), [](const auto& r) { return r->IsDone(); });
        if (done != _preloads.end()) {
            PrepareForWindow(**done);
            _preloads.erase(done);
        } else if (!musicLoaded && frame >= kMusicLatestFrame) {
            co_await LoadMainMusic();
            musicLoaded = true;
        }
        co_await engine::NextFrame{};
    }
    if (!musicLoaded) {
        co_await LoadMainMusic();
        co_await engine::NextFrame{};
    }
    // A template takes its pictures from the cache as it is read, so it comes after them; the
    // window that opens first is read first, in case the second ends before the other.
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        resources.LoadResource<engine::Template>(*window);
        if (window + 1 != windows.rend()) co_await engine::NextFrame{};
    }
    // Their first drawing too, the window that opens first first.
    for (auto window = windows.rbegin(); window != windows.rend(); ++window)
        co_await PrepareDrawingOf(*window);
}

engine::Routine UILoadingController::LoadMainMusic() {
    // Its bundle (all the sounds: read and checked) on one frame, the clip taken from it on the next.
    LoadBundleHolding(Lower(kMainMusic));
    co_await engine::NextFrame{};
    ResourcesManager::Instance().LoadResource<engine::AudioClip>(kMainMusic);
}

engine::Routine UILoadingController::PrepareDrawingOf(std::string templatePath) {
    engine::Runtime* runtime = engine::Runtime::Current();
    // Only a window draws (and the drawing of a headless screenshot stays as it was).
    if (!runtime || !runtime->platform().Paced()) co_return;
    co_await WindowAhead::PrepareDrawing(ResourcesManager::Instance().LoadResource<engine::Template>(templatePath),
                                         false);
}

void UILoadingController::FinishPreload() {
    for (const auto& request : _preloads) {
        request->Wait();
        PrepareForWindow(*request);
    }
    _preloads.clear();
}

void UILoadingController::PrepareForWindow(const engine::AssetLoadRequest& request) {
    const auto sprite = std::dynamic_pointer_cast<engine::Sprite>(request.asset());
    if (engine::Runtime* runtime = engine::Runtime::Current(); runtime && sprite)
        runtime->platform().Prepare(sprite->texture);
}

void UILoadingController::ShowProgress(int arrived, int total) {
    if (_fill)
        _fill->SetFillAmount(total > 0 ? static_cast<float>(arrived) / static_cast<float>(total) : 0.0f);
    if (!_txtCount) return;
    if (total <= 0)
        _txtCount->text = Strings::Instance().Text("正在加载…");
    else if (arrived < total)
        _txtCount->text = Strings::Instance().Text("正在准备学习资源") + " " + std::to_string(arrived) + "/" + std::to_string(total);
    else
        _txtCount->text = Strings::Instance().Text("准备完成");
}
