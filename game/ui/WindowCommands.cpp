/*
 * Maps window names to opener functions that check text arguments, open the window and return an
 * empty string or an error text. Open looks the name up in the table and hands the arguments on,
 * while Close goes straight to UIManager. The openers for the guide and the animation do more than
 * open a window: they find a target or sample objects in the scene and start the effect on them.
 */
#include "ui/WindowCommands.h"

#include <functional>
#include <map>
#include <memory>

#include "activities/UIStudyController.h"
#include "data/TableGameGuide.h"
#include "data/TableManager.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "guide/CachedGuideData.h"
#include "guide/GuideSystem.h"
#include "shell/UIRateUsController.h"
#include "ui/UIAnimationController.h"
#include "ui/UIManager.h"
#include "util/myHelp.h"

namespace {

using Opener = std::function<std::string(const std::vector<std::string>&)>;

constexpr const char* kDefaultStorePage = "market://details?id=kidsgame";
constexpr const char* kDefaultGuideTarget = "Canvas/UIClone/UIMain/BtnStart";

// The prompt hands the address to the system's opener: only store and web pages go there.
bool IsStoreAddress(const std::string& url) {
    for (const char* scheme : {"https://", "http://", "market://"})
        if (url.starts_with(scheme) && url.size() > std::string_view(scheme).size()) return true;
    return false;
}

std::string OpenStudy(const std::vector<std::string>& args) {
    if (!args.empty()) return "UIStudy takes no argument";
    UIStudyController::Open();
    // Success is judged by asking the manager for the window afterwards, as with UIRateUs below.
    return UIManager::Instance().GetOpenedWindow<UIStudyController>() ? "" : "UIStudy could not be opened";
}

std::string OpenRateUs(const std::vector<std::string>& args) {
    if (args.size() > 1) return "use UIRateUs [URL]";
    const std::string url = args.empty() ? kDefaultStorePage : args[0];
    if (!IsStoreAddress(url)) return "\"" + url + "\" is not an http, https or market address";
    // The callback gets a zero-based star, so 4 is logged as 5 stars.
    UIRateUsController::Open(url, engine::BuiltinResources::Load<engine::Sprite>("AppIcon"),
                             [](int star) { engine::Log::Info("UIRateUs: rated ", star + 1, " stars"); });
    return UIManager::Instance().GetOpenedWindow<UIRateUsController>() ? "" : "UIRateUs could not be opened";
}

// The first guide of the table that is not done yet; 0 when all are.
int NextGuide() {
    auto table = TableManager::Instance().GetTable<TableGameGuide>();
    // A missing table gives the same 0 as a table with every guide done. Otherwise the order of
    // the rows decides which guide comes next, and null rows are passed over.
    if (!table) return 0;
    for (const auto& row : *table)
        if (row && !GuideSystem::Shared().IsListGuideFinished({row->ID})) return row->ID;
    return 0;
}

std::string OpenGuide(const std::vector<std::string>& args) {
    if (args.size() > 2) return "use UIGameGuide [ID [PATH]]";
    GuideSystem& guides = GuideSystem::Shared();
    // Must come before NextGuide, which asks the guide system what is finished.
    if (!guides.Ready()) guides.OnGameResReady();
    const int id = args.empty() ? NextGuide() : myHelp::StrToInt(args[0]);
    // An id of 0 means "none", whether it comes from NextGuide or from the parsed text, so "0" is
    // refused as well.
    if (id == 0) return args.empty() ? "every guide is done" : "\"" + args[0] + "\" is not a guide id";
    const std::string path = args.size() > 1 ? args[1] : kDefaultGuideTarget;
    engine::Runtime* runtime = engine::Runtime::Current();
    engine::GameObject* target = runtime ? runtime->scene().Find(path) : nullptr;
    if (!target) return "there is no object " + path + " to point at";
    bool shown = false;
    // The flag is a local captured by reference and read right after the call, so GuideShow has to
    // answer before it returns.
    guides.GuideShow(target, id, [&shown](bool open) { shown = open; }, {0.0f, 0.0f});
    // A guide that is not shown counts as success for the caller and leaves only a log line; no
    // listener is added then.
    if (!shown) {
        engine::Log::Info("UIGameGuide: guide ", id,
                          " is not shown (done, waiting for an earlier one, or busy)");
        return "";
    }
    // Using the control completes the guide: once, however often it is pressed afterwards.
    if (auto* button = target->GetComponent<engine::Button>())
        button->onClick.AddListener([pending = std::make_shared<bool>(true), id] {
            // The flag is shared, so copies of the listener see the same state. A press while
            // another guide is showing leaves it set, and a later press can still complete this
            // guide.
            if (!*pending || GuideSystem::Shared().IsShowingGuide() != id) return;
            *pending = false;
            GuideSystem::Shared().Guide_Click({});
        });
    return "";
}

std::string OpenAnimation(const std::vector<std::string>& args) {
    if (args.size() > 1) return "use UIAnimation [ICONS]";
    const int icons = args.empty() ? 1 : myHelp::StrToInt(args[0]);
    if (icons < 1 || icons > 3) return "ICONS must be 1, 2 or 3";
    // An animation window that is already open is used again; otherwise the built-in one is opened
    // on the Effect layer.
    auto* window = UIManager::Instance().GetOpenedWindow<UIAnimationController>();
    if (!window)
        window = dynamic_cast<UIAnimationController*>(UIManager::Instance().OpenWindowSDK(
            "UIAnimation", UIWindowType::PopupTip, UIWindowLayer::Effect));
    engine::GameObject* sample = window ? window->FindObj("Sample") : nullptr;
    engine::GameObject* counter = sample ? sample->Find("Counter") : nullptr;
    engine::GameObject* icon = sample ? sample->Find("Icons") : nullptr;
    // A missing window, sample or child ends here, because the lookups above pass null along.
    if (!counter || !icon) return "UIAnimation has no sample to fly";
    sample->SetActive(true);
    std::vector<engine::Image*> sources;
    // Bounded by the children present: asking for 3 icons when there are 2 flies 2.
    for (int i = 0; i < icons && i < icon->childCount(); ++i)
        sources.push_back(icon->GetChild(i)->GetComponent<engine::Image>());
    auto* number = counter->Find("Num") ? counter->Find("Num")->GetComponent<engine::Text>() : nullptr;
    // Each flying copy is worth 10, counted from the icons found, not those asked for: 2 icons
    // with three copies each give 60.
    const double amount = 10.0 * UIAnimationController::kCopiesPerIcon * static_cast<double>(sources.size());
    UIAnimationController::CreateUIAnimation(
        sources, [] { engine::Log::Info("UIAnimation: every copy arrived"); }, counter,
        {-700.0f, -150.0f, 1400.0f, 500.0f}, number, amount, false, true);
    return "";
}

const std::map<std::string, Opener>& Openers() {
    // Built on first use and sorted by key, so Names lists UIAnimation first and UIStudy last.
    static const std::map<std::string, Opener> openers{
        {"UIStudy", OpenStudy},
        {"UIRateUs", OpenRateUs},
        {"UIGameGuide", OpenGuide},
        {"UIAnimation", OpenAnimation},
    };
    return openers;
}

}  // namespace

std::string WindowCommands::Open(const std::string& name, const std::vector<std::string>& args) {
    auto it = Openers().find(name);
    if (it == Openers().end()) return "no window " + name + " can be opened by name";
    return it->second(args);
}

std::string WindowCommands::Close(const std::string& name) {
    // Openers is not consulted, so a window opened by other means can be closed here by its name
    // too.
    return UIManager::Instance().CloseWindow(name, true) ? "" : "no window " + name + " is open";
}

std::vector<std::string> WindowCommands::Names() {
    std::vector<std::string> names;
    for (const auto& [name, opener] : Openers()) names.push_back(name);
    return names;
}
