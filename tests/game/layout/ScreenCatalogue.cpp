/*
 * Brings the game to each screen that the layout tests look at, and lists what a child or parent
 * can touch or read there. A Screen pairs a window with a function that opens it through the
 * game's own singletons and steps the fixture's host until it has settled. Items then walks the
 * open window, gathering buttons and titles first and letting pieces and seats take the place of
 * buttons that are the same object. KeyOf gives an object an identity that can be matched with the
 * scene dump. The fixture must exist before a show function runs, because its constructor loads
 * the tables and adds the game manager.
 */
#include "ScreenCatalogue.h"

#include <chrono>
#include <memory>

#include "FixedDevice.h"
#include "activities/SeatActivityBase.h"
#include "activities/UIFarmOrWildController.h"
#include "activities/UIFlyBalloonController.h"
#include "activities/UIListenAndLookforController.h"
#include "activities/UIStudyController.h"
#include "ads/UIAdPlaceholderController.h"
#include "core/GameManager.h"
#include "core/UILoadingController.h"
#include "data/GameTables.h"
#include "debug/DebugManager.h"
#include "debug/GmCommands.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/template/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "guide/GuideSystem.h"
#include "data/StorageManager.h"
#include "data/StorageParentData.h"
#include "data/StoragePlayData.h"
#include "data/StorageProgressData.h"
#include "data/Strings.h"
#include "host/GameHost.h"
#include "shell/UIExitController.h"
#include "shell/UIMainController.h"
#include "shell/UIMsgProtectionController.h"
#include "shell/UIPrivacyPolicyController.h"
#include "shell/UIRateUsController.h"
#include "shell/UIRestController.h"
#include "shell/UISettingController.h"
#include "shell/UIUserAgreementController.h"
#include "ui/UIManager.h"
#include "ui/UIMsgBoxController.h"
#include "ui/UIWaitingController.h"
#include "ui/WindowCommands.h"
#include "host/GameHost.h"
#include "util/LocalDate.h"

// The tables are loaded before the game manager joins the host, and the fixed seed makes random
// choices repeat from run to run. The closing step lets the new module run one frame before a test
// opens a window.
ScreenFixture::ScreenFixture() {
    GameTables::LoadAll();
    GameHost::Instance().AddModule(std::make_shared<GameManager>());
    engine::Random::Seed(1408);
    host_.Step();
}

ScreenFixture::~ScreenFixture() {
    // ShowConsole installs a FixedDevice globally; clearing it here keeps it from reaching the
    // next test in the same process.
    engine::Device::SetCurrent(nullptr);
}

void PrintTo(const Screen& screen, std::ostream* os) {
    *os << screen.name;
}

const char* KindName(LayoutItem::Kind kind) {
    // There is no default case, so a compiler can warn when a new kind is added without a name.
    // The "?" below is for values outside the enum.
    switch (kind) {
        case LayoutItem::Kind::Piece:
            return "piece";
        case LayoutItem::Kind::Seat:
            return "seat";
        case LayoutItem::Kind::Button:
            return "button";
        case LayoutItem::Kind::Title:
            return "title";
    }
    return "?";
}

namespace {

// The seats of the sea and the duck activities pop up one by one for a second.
constexpr float kSettleSeconds = 1.5f;

// The window name is a template argument so that each activity gets a plain function of its own,
// which fits the show field of Screen.
template <const char* Window>
void ShowActivity(ScreenFixture& f) {
    UIManager::Instance().OpenWindow(Window, UIWindowType::Normal, UIWindowLayer::None);
    f.host_.StepSeconds(kSettleSeconds);
}

// Named arrays because a string literal cannot be a template argument. Each serves both as the
// window name and as the argument of ShowActivity in Screens().
constexpr char kSelectShap[] = "UISelectShap";
constexpr char kSea[] = "UISelectShapSea";
constexpr char kAnimalShap[] = "UIAnimalShap";
constexpr char kDuck[] = "UIDuck";
constexpr char kMatchColor[] = "UIMatchColor";
constexpr char kFarmOrWild[] = "UIFarmOrWild";
constexpr char kListen[] = "UIListenAndLookfor";

void ShowLoading(ScreenFixture& f) {
    // The loading window's copy step needs the download module, which this fixture leaves out:
    // its template is shown as the first frame of a first run draws it.
    auto tpl = engine::BuiltinResources::Load<engine::Template>(UILoadingController::TemplatePath);
    // An ASSERT in a helper like this leaves just the helper: the failure is recorded, but the
    // calling test goes on.
    ASSERT_TRUE(tpl);
    tpl->Instantiate(f.Window(""));
    f.host_.Step();
}

void ShowMain(ScreenFixture& f) {
    UIMainController::Open();
    f.host_.Step();
}

// Opens the main screen first so that the window under test lies over it, as a function pointer
// fixed at compile time. `Open` can take no arguments; windows that need some get a small wrapper
// such as OpenMsgBox.
template <void (*Open)()>
void ShowOverMain(ScreenFixture& f) {
    UIMainController::Open();
    Open();
    f.host_.StepSeconds(0.3f);
}

// A week of play on a fixed date, so that the parents' page has counts and a chart to show.
void PlayAWeek() {
    // Set before anything is recorded, so that the days do not depend on when the test runs.
    LocalDate::SetClock([] { return std::chrono::system_clock::from_time_t(1798977600); });  // 2027-01-03 12:00 UTC
    auto storage = GameHost::Instance().AddModule(std::make_shared<StorageManager>());
    // The three stores must be handed over before GetStorage can be asked for them below.
    storage->Init({std::make_shared<StoragePlayData>(), std::make_shared<StorageParentData>(),
                   std::make_shared<StorageProgressData>()});
    auto progress = storage->GetStorage<StorageProgressData>();
    // One count for each activity window, in the order of ActivityWindows(). The list is indexed
    // by that order, so it needs at least as many entries as there are windows. The second
    // activity is counted once, the fifth not at all.
    const int finished[] = {3, 1, 2, 4, 0, 2, 5};
    for (std::size_t i = 0; i < GameManager::ActivityWindows().size(); ++i)
        for (int n = 0; n < finished[i]; ++n) progress->CountFinished(GameManager::ActivityWindows()[i]);
    const int minutes[] = {12, 0, 25, 8, 30, 17, 6};
    // Runs from the oldest day to today: day 0 is six days back with 12 minutes, stored as 720
    // seconds, and day 6 is today with 6 minutes, 360 seconds. The second day has none, so the
    // chart also has an empty day.
    for (int day = 0; day < 7; ++day) progress->AddSeconds(LocalDate::DaysBefore(6 - day), minutes[day] * 60.0f);
    storage->GetStorage<StorageParentData>()->SetDailyMinutes(20);
}

// The week is recorded before the settings open, so the page finds its figures when it is shown.
// The adult gate then has to be passed to reach the parents' panel.
void ShowParents(ScreenFixture& f) {
    PlayAWeek();
    ShowOverMain<UISettingController::Open>(f);
    builtgame::PassAdultGate(f.host_, "UISetting/ParentGate");
}

void ShowAdultGate(ScreenFixture& f) {
    ShowOverMain<UISettingController::Open>(f);
    // A tap at the gate's place on screen goes through the input path, and the test stops there
    // with the gate still unanswered, unlike ShowParents.
    f.host_.Tap(f.host_.ScreenPosOf(f.Window("UISetting/ParentGate")));
    f.host_.StepSeconds(0.3f);
}

void ShowRest(ScreenFixture& f) {
    UIRestController::Open();
    f.host_.StepSeconds(0.3f);
}

void ShowConsent(ScreenFixture& f) {
    UIMsgProtectionController::Open();
    f.host_.StepSeconds(0.3f);
}

// The agreement is opened over the consent window, not over the main screen.
void ShowAgreement(ScreenFixture& f) {
    UIMsgProtectionController::Open();
    UIUserAgreementController::Open();
    f.host_.StepSeconds(0.3f);
}

// Binds the arguments, since ShowOverMain calls a function without any.
void OpenMsgBox() {
    UIMsgBoxController::Open("网络好像断开了，请检查后再试一次。", "重试", true);
}

void OpenWaiting() {
    UIWaitingController::Popup(5.0f);
}

void ShowStudy(ScreenFixture& f) {
    UIStudyController::Open();
    f.host_.StepSeconds(0.3f);
}

void ShowRateUs(ScreenFixture& f) {
    UIMainController::Open();
    UIRateUsController::Open("market://details?id=kidsgame",
                             engine::BuiltinResources::Load<engine::Sprite>("AppIcon"), {});
    f.host_.StepSeconds(0.3f);
}

void ShowGuide(ScreenFixture& f) {
    UIMainController::Open();
    // The guide points at a button of the main screen, so that window must be open before Window()
    // looks the button up, and OnGameResReady comes before the first GuideShow.
    GuideSystem guides;
    guides.OnGameResReady();
    guides.GuideShow(f.Window("UIMain/BtnStart"), 1, {}, {0.0f, 0.0f});
    f.host_.StepSeconds(2.1f);
}

void ShowRewardFly(ScreenFixture& f) {
    UIMainController::Open();
    // Opened by name with its argument as text, the way a command does it. Any answer other than
    // an empty one fails here, and the helper returns before time is stepped.
    ASSERT_EQ(WindowCommands::Open("UIAnimation", {"3"}), "");
    f.host_.StepSeconds(0.35f);
}

// The developer console over the main screen, its panel shown at the page given (with the GM page
// listing the commands of a developer build), slid aside by the menu button when asked.
template <const char* Tab, bool Slid = false>
void ShowConsole(ScreenFixture& f) {
    // Installed before the console starts, and left in place until the fixture is destroyed, so
    // that the device details shown do not depend on the machine.
    engine::Device::SetCurrent(std::make_unique<FixedDevice>());
    UIMainController::Open();
    // The command list is handed over before Init, and a frame is stepped before the first click
    // so that the console's button is there to be clicked.
    DebugManager::Instance().SetListGmData(GmCommands::All());
    DebugManager::Instance().Init();
    f.host_.Step();
    f.Click("UIDebug/BtnShow");
    // Every severity listed, a few lines of each in the log.
    for (const char* toggle : {"ToggleCommon", "ToggleWarning", "ToggleError"})
        if (auto* on = f.Window(std::string("UIDebug/DebugPage/DataPage/ConsolePage/ToggleGroup/") + toggle))
            on->GetComponent<engine::Toggle>()->SetIsOn(true);
    // Four rounds of three severities write twelve entries, after the toggles have been switched
    // on.
    for (int i = 0; i < 4; ++i) {
        engine::Log::Info("!!! start InitModule");
        engine::Log::Warning("音量超出范围");
        engine::Log::Write(engine::LogLevel::Error, "已完成", "at ActivityFinish.Start");
    }
    // The tab's name completes the path, so `Tab` must match an object in the menu. This click
    // leaves the panel slid aside, which is the state kept when Slid is true; otherwise the click
    // below slides it back.
    f.Click(std::string("UIDebug/DebugPage/SideBar/Content/Tabs/Viewport/MenuContent/") + Tab);
    // A tab slides the panel as the menu button does.
    if (!Slid) f.Click("UIDebug/DebugPage/TopBar/BtnMenu");
    f.host_.StepSeconds(0.3f);
}

constexpr char kConsolePage[] = "MenuConsolePage";
constexpr char kGmPage[] = "MenuGmPage";
constexpr char kSystemPage[] = "MenuSystemPage";

// Goes through the open console first, so the closed state is the one left after use and not the
// one at start.
void ShowConsoleClosed(ScreenFixture& f) {
    ShowConsole<kConsolePage>(f);
    f.Click("UIDebug/DebugPage/TopBar/BtnClose");
    f.host_.Step();
}

void ShowAd(ScreenFixture& f) {
    UIMainController::Open();
    UIAdPlaceholderController::Open("插屏广告（模拟）", {});
    f.host_.StepSeconds(0.3f);
}

// Presence of the component is enough; whether it can be used at the moment is not asked.
bool IsButton(const engine::GameObject& obj) {
    return obj.GetComponent<engine::Button>() || obj.GetComponent<engine::Toggle>() ||
           obj.GetComponent<engine::Slider>();
}

// Titles are told by object name alone, so renaming such an object in a template takes it out of
// the layout checks.
bool IsTitle(const engine::GameObject& obj) {
    return obj.name() == "Title" || obj.name() == "Praise";
}

// The path from the scene root, as the dump writes it.
std::string PathOf(const engine::GameObject* obj) {
    // Prepends each parent's name, giving "UIMain/BtnStart" for a button in the main window.
    // Siblings with one name share a path, so this is for messages and KeyOf is for matching.
    std::string path;
    for (; obj; obj = obj->parent()) path = path.empty() ? obj->name() : obj->name() + "/" + path;
    return path;
}

// A hidden object ends the walk for everything beneath it. The title test comes first, so a title
// that is also a button is listed as a title. Children are visited in either case, so a button
// inside a button is found as well.
void AddButtonsAndTitles(const engine::GameObject& obj, std::vector<LayoutItem>& out) {
    if (!obj.activeInHierarchy()) return;
    if (IsTitle(obj))
        out.push_back({PathOf(&obj), KeyOf(obj), LayoutItem::Kind::Title});
    else if (IsButton(obj))
        out.push_back({PathOf(&obj), KeyOf(obj), LayoutItem::Kind::Button});
    for (const auto& child : obj.children()) AddButtonsAndTitles(*child, out);
}

void AddPieces(const Screen& screen, std::vector<LayoutItem>& out) {
    // When the window is not open the pointer is null, the casts below give null too, and no piece
    // is added.
    auto* window = UIManager::Instance().GetUIWindow<UIWindow>(screen.window);
    // Ignores null and hidden objects, so callers need not check. An object added twice stays once
    // in the list, with the kind given last.
    auto add = [&out](const engine::GameObject* obj, LayoutItem::Kind kind) {
        if (!obj || !obj->activeInHierarchy()) return;
        const std::string key = KeyOf(*obj);
        // A picture that is also a button counts once, as what the child sees it as.
        std::erase_if(out, [&key](const LayoutItem& item) { return item.key == key; });
        out.push_back({PathOf(obj), key, kind});
    };
    if (auto* seats = dynamic_cast<SeatActivityBase*>(window)) {
        for (const auto& piece : seats->Pieces()) add(piece.obj.Get(), LayoutItem::Kind::Piece);
        for (const auto& seat : seats->Seats()) add(seat.obj.Get(), LayoutItem::Kind::Seat);
    } else if (auto* farm = dynamic_cast<UIFarmOrWildController*>(window)) {
        if (farm->_dragItem && farm->_dragItem->ItemIamge)
            add(farm->_dragItem->ItemIamge->gameObject(), LayoutItem::Kind::Piece);
        // The two areas are seats themselves, and so are the landing places inside them, found by
        // the row's Res2D name. A row whose Kind is not "Farm" is looked up in the wild area.
        add(farm->_Farm.Get(), LayoutItem::Kind::Seat);
        add(farm->_Wild.Get(), LayoutItem::Kind::Seat);
        // The places in the areas where the sorted animals land.
        for (const auto& row : farm->_listTableFarmOrWild)
            if (const engine::GameObject* area = row->Kind == "Farm" ? farm->_Farm.Get() : farm->_Wild.Get())
                add(area->Find(row->Res2D), LayoutItem::Kind::Seat);
    } else if (auto* listen = dynamic_cast<UIListenAndLookforController*>(window)) {
        // In this activity each child of the grid is a picture to touch, and there are no seats.
        if (listen->_GridObj)
            for (const auto& picture : listen->_GridObj->children())
                add(picture.get(), LayoutItem::Kind::Piece);
    }
}

}  // namespace

// Built at the first call and kept, so the reference stays valid. The fields are name, window,
// show function, whether it is an activity, and the page to look within. Entries may share a
// window, as UISetting and UISetting_parents do, but the name must be unique because test cases
// are named after it.
const std::vector<Screen>& Screens() {
    static const std::vector<Screen> screens = {
        {"UISelectShap", kSelectShap, ShowActivity<kSelectShap>, true},
        {"UISelectShapSea", kSea, ShowActivity<kSea>, true},
        {"UIAnimalShap", kAnimalShap, ShowActivity<kAnimalShap>, true},
        {"UIDuck", kDuck, ShowActivity<kDuck>, true},
        {"UIMatchColor", kMatchColor, ShowActivity<kMatchColor>, true},
        {"UIFarmOrWild", kFarmOrWild, ShowActivity<kFarmOrWild>, true},
        {"UIListenAndLookfor", kListen, ShowActivity<kListen>, true},
        {"UILoading", "UILoading", ShowLoading},
        {"UIMsgProtection", "UIMsgProtection", ShowConsent},
        {"UIUserAgreement", "UIUserAgreement", ShowAgreement},
        {"UIPrivacyPolicy", "UIPrivacyPolicy", ShowOverMain<UIPrivacyPolicyController::Open>},
        {"UIMain", "UIMain", ShowMain},
        {"UISetting", "UISetting", ShowOverMain<UISettingController::Open>},
        {"UISetting_parents", "UISetting", ShowParents, false, "ParentPanel"},
        {"UIAdultGate", "UIAdultGate", ShowAdultGate},
        {"UIRest", "UIRest", ShowRest},
        {"UIExit", "UIExit", ShowOverMain<UIExitController::Open>},
        {"UIMsgBox", "UIMsgBox", ShowOverMain<OpenMsgBox>},
        {"UIWaiting", "UIWaiting", ShowOverMain<OpenWaiting>},
        {"UIStudy", "UIStudy", ShowStudy},
        {"UIRateUs", "UIRateUs", ShowRateUs},
        {"UIGameGuide", "UIGameGuide", ShowGuide},
        {"UIAnimation", "UIAnimation", ShowRewardFly},
        {"UIDebug", "UIDebug", ShowConsole<kConsolePage>},
        {"UIDebug_menu", "UIDebug", ShowConsole<kConsolePage, true>},
        {"UIDebug_gm", "UIDebug", ShowConsole<kGmPage>},
        {"UIDebug_system", "UIDebug", ShowConsole<kSystemPage>},
        {"UIDebug_closed", "UIDebug", ShowConsoleClosed},
        {"UIAdPlaceholder", "UIAdPlaceholder", ShowAd},
    };
    return screens;
}

// Works on a copy; the shared list of Screens() keeps its own language.
std::vector<Screen> InLanguage(const std::vector<Screen>& screens, const char* language) {
    std::vector<Screen> out = screens;
    for (Screen& screen : out) screen.language = language;
    return out;
}

// The language is global and stays until it is set again, so a test that needs a certain one has
// to call this itself.
void UseLanguageOf(const Screen& screen) {
    Strings::Instance().SetLanguage(screen.language);
}

// GoogleTest does not want underscores in case names, so "UIDebug_gm" becomes "UIDebuggm", and
// "UIDebuggmInEnglish" when the language is "en". The suffix keeps the cases of the two languages
// apart.
std::string CaseNameOf(const Screen& screen) {
    std::string name = screen.name;
    std::erase(name, '_');
    return std::string(screen.language) == "en" ? name + "InEnglish" : name;
}

std::vector<Screen> Activities() {
    std::vector<Screen> out;
    for (const Screen& screen : Screens())
        if (screen.activity) out.push_back(screen);
    return out;
}

// Joins name and sibling index from the root down, as in "A#0/B#2", so that siblings with one name
// stay distinct. ByKey in the reach test builds the same text from the dump; a change to the
// format has to be made in both. Indices shift when siblings are added or removed, so a key holds
// just for the tree as it is now.
std::string KeyOf(const engine::GameObject& obj) {
    std::string key;
    for (const engine::GameObject* o = &obj; o; o = o->parent()) {
        std::string part = o->name() + "#" + std::to_string(o->GetSiblingIndex());
        key = key.empty() ? part : part + "/" + key;
    }
    return key;
}

std::vector<LayoutItem> Items(const ScreenFixture& f, const Screen& screen) {
    std::vector<LayoutItem> items;
    const engine::GameObject* window = f.Window(screen.window);
    // A window that is not open gives an empty list, not a failure, so a caller has to check for
    // that.
    if (!window) return items;
    // With children A, ParentPanel and B, and ParentPanel as the page, A is left out because the
    // page covers it, while ParentPanel and B are read. If no child has that name, no buttons or
    // titles are found.
    if (*screen.within) {
        // The page and the window's own buttons drawn above it.
        bool above = false;
        for (const auto& child : window->children()) {
            if (child->name() == screen.within) {
                AddButtonsAndTitles(*child, items);
                above = true;
            } else if (above) {
                AddButtonsAndTitles(*child, items);
            }
        }
    } else {
        for (const auto& child : window->children()) AddButtonsAndTitles(*child, items);
    }
    // Has to come after the walk, since it removes the button entries of objects that turn out to
    // be pieces or seats.
    AddPieces(screen, items);
    return items;
}

// Has no entry in Screens(), so a caller opens it directly, over whatever screen is showing.
void ShowReward(ScreenFixture& f) {
    UIFlyBalloonController::Open({});
    f.host_.StepSeconds(1.0f);
}
