/*
 * Runs the developer console window: a frame counter, a sliding panel of pages, a filtered log
 * list and the GM command lines. PrivateAwake finds the objects by path and binds the buttons, and
 * OnOpenWindow then sets the starting state. The active toggles are turned into _listLogTypes,
 * which decides both what the list is rebuilt from and which new messages AddLog lets in. List
 * items carry just an id; OnShowItem fetches the message from DebugManager when an item comes into
 * view. Missing scene objects are mostly tolerated, by null tests before use.
 */
#include "debug/UIDebugController.h"

#include <algorithm>
#include <cstdio>

#include "debug/SystemPage.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WeakCall.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/CustomLayout.h"
#include "util/myHelp.h"

namespace {

// PrivateAwake binds one menu button per entry, so a new page needs an entry here to be reachable
// from the menu.
constexpr PageType kPages[] = {PageType::SystemPage, PageType::ConsolePage, PageType::GmPage,
                               PageType::ProfilerPage};
// Grey levels of the side menu: the selected entry is the darker one, about 0.51 against 0.78.
constexpr float kMenuOn = 131.0f / 255.0f;
constexpr float kMenuOff = 200.0f / 255.0f;

}  // namespace

// These names are also object names: OpenPage compares them with the children of DataPage, and the
// menu buttons are called "Menu" plus the name. Renaming one here means renaming the objects too.
std::string_view PageTypeName(PageType page) {
    switch (page) {
        case PageType::SystemPage:
            return "SystemPage";
        case PageType::ConsolePage:
            return "ConsolePage";
        case PageType::GmPage:
            return "GmPage";
        case PageType::ProfilerPage:
            return "ProfilerPage";
    }
    return "";
}

// The zero is cut only when it stands alone before the point: 1 frame in 2 seconds formats as
// "0.50" and becomes "FPS .50", while "10.00" stays whole. The time must not be zero.
std::string UIDebugController::FpsText(int frames, float seconds) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.2f", static_cast<double>(frames) / static_cast<double>(seconds));
    std::string rate = digits;
    if (rate.rfind("0.", 0) == 0)
        rate.erase(0, 1);
    else if (rate.rfind("-0.", 0) == 0)
        rate.erase(1, 1);
    return "FPS " + rate;
}

// Assert and Exception leave the switch and share the magenta at the end, as would a value outside
// the enum.
glm::vec4 UIDebugController::ColorOf(LogType type) {
    switch (type) {
        case LogType::Error:
            return {1.0f, 0.0f, 0.0f, 1.0f};
        case LogType::Warning:
            return {1.0f, 0.92156863f, 0.015686275f, 1.0f};
        case LogType::Log:
            return {1.0f, 1.0f, 1.0f, 1.0f};
        case LogType::Assert:
        case LogType::Exception:
            break;
    }
    return {1.0f, 0.0f, 1.0f, 1.0f};
}

void UIDebugController::PrivateAwake() {
    DebugPage = FindObj("DebugPage");
    DataPage = FindObj("DebugPage/DataPage");
    SystemPageObj = FindObj("DebugPage/DataPage/SystemPage");
    ConsolePage = FindObj("DebugPage/DataPage/ConsolePage");
    GmPage = FindObj("DebugPage/DataPage/GmPage");
    BtnShow = FindObj("BtnShow");
    MenuContent = FindObj("DebugPage/SideBar/Content/Tabs/Viewport/MenuContent");
    textFps = FindObj<engine::Text>("TextFps");
    // The lookups below take the page as their root, so their paths are relative to it.
    if (ConsolePage) {
        LogItem = FindObj("LogItem", ConsolePage.Get());
        _customLayoutVertical = FindObj<CustomLayoutVertical>("SVLog/Viewport/Content", ConsolePage.Get());
        StackTraceTxt =
            FindObj<engine::Text>("SVStackTrace/Viewport/Content/StackTraceTxt", ConsolePage.Get());
        ToggleCommon = FindObj<engine::Toggle>("ToggleGroup/ToggleCommon", ConsolePage.Get());
        ToggleWarning = FindObj<engine::Toggle>("ToggleGroup/ToggleWarning", ConsolePage.Get());
        ToggleError = FindObj<engine::Toggle>("ToggleGroup/ToggleError", ConsolePage.Get());
        BindEvent("BtnClear", ConsolePage.Get(), engine::WeakCall(this, &UIDebugController::BtnClear_Click),
                  "Button");
    }
    if (GmPage) {
        GmItem = FindObj("GmItem", GmPage.Get());
        GmItemContainer = FindObj("SVGmItem/Viewport/Content", GmPage.Get());
    }
    if (DebugPage) {
        BindEvent("TopBar/BtnMenu", DebugPage.Get(),
                  engine::WeakCall(this, &UIDebugController::BtnMenu_Click), "Button");
        BindEvent("TopBar/BtnClose", DebugPage.Get(),
                  engine::WeakCall(this, &UIDebugController::BtnClose_Click), "Button");
    }
    if (BtnShow)
        if (auto* button = BtnShow->GetComponent<engine::Button>())
            button->onClick.AddListener(engine::WeakCall(this, &UIDebugController::BtnShow_Click));
    if (MenuContent)
        for (PageType page : kPages)
            BindEvent("Menu" + std::string(PageTypeName(page)), MenuContent.Get(),
                      engine::WeakCall(this, &UIDebugController::MenuPage_Click, page), "Button");
    // The three toggles share one handler, which reads their states afresh and needn't know which
    // one changed.
    for (engine::Toggle* toggle : {ToggleCommon.Get(), ToggleWarning.Get(), ToggleError.Get()})
        if (toggle)
            toggle->onValueChanged.AddListener(
                engine::WeakCall(this, &UIDebugController::CheckActiveLogType));
    if (_customLayoutVertical) {
        // An item template already set on the layout wins; LogItem just fills the gap.
        if (!_customLayoutVertical->ItemObj) _customLayoutVertical->ItemObj = LogItem;
        _customLayoutVertical->OnShowItem.AddListener(engine::WeakCall(this, &UIDebugController::OnShowItem));
    }
}

// _dicToggle has to be filled before CloseAllToggle, which walks it. The window thus opens on the
// console page with no filter on and an empty list, until a toggle is switched on.
void UIDebugController::OnOpenWindow(const UIWindowArgs&) {
    _dicToggle = {
        {LogType::Log, ToggleCommon}, {LogType::Warning, ToggleWarning}, {LogType::Error, ToggleError}};
    CloseAllToggle();
    CreatGmItem();
    OpenPage(PageType::ConsolePage);
}

void UIDebugController::Update() {
    // Windows placed outside the window manager (the loading window) would otherwise cover it.
    engine::GameObject* self = gameObject();
    // The index is compared first, so the siblings are reordered only when something has moved in
    // front.
    if (self->parent() && self->GetSiblingIndex() != self->parent()->childCount() - 1)
        self->SetAsLastSibling();
    DebugManager::Instance().DeliverToConsole();
    ++count;
    deltaTime += engine::Time::unscaledDeltaTime();
    // The rate is an average over at least showTime seconds, in unscaled time so that slowing the
    // game doesn't distort it. 60 frames that add up to 1.01 seconds show "FPS 59.41".
    if (deltaTime < showTime) return;
    if (textFps) textFps->text = FpsText(count, deltaTime);
    count = 0;
    deltaTime = 0.0f;
}

// The texts are ignored because the list stores just the id. A message filtered out here isn't
// lost: CheckActiveLogType takes it from DebugManager when its type is switched on.
void UIDebugController::AddLog(int id, const std::string&, const std::string&, LogType type) {
    if (!_customLayoutVertical) return;
    if (std::find(_listLogTypes.begin(), _listLogTypes.end(), type) == _listLogTypes.end()) return;
    _customLayoutVertical->AddItem(id);
}

// Panel and show button swap places, while the window itself stays active and goes on counting
// frames.
void UIDebugController::BtnShow_Click() {
    if (DebugPage) DebugPage->SetActive(true);
    if (BtnShow) BtnShow->SetActive(false);
}

void UIDebugController::BtnClose_Click() {
    if (DebugPage) DebugPage->SetActive(false);
    if (BtnShow) BtnShow->SetActive(true);
}

void UIDebugController::BtnMenu_Click() {
    SetPagePos();
}

void UIDebugController::MenuPage_Click(PageType page) {
    SetPagePos();
    OpenPage(page);
    // The object is made for the work of its constructor and dropped at once, so the facts are
    // read again at each click on this entry.
    if (page == PageType::SystemPage) SystemPage filled(SystemPageObj.Get());
}

// Mirrors x around half of kPanelSlide, so two calls cancel out: 0 becomes 185, and 185 becomes 0
// again.
void UIDebugController::SetPagePos() {
    if (!DebugPage) return;
    engine::Transform& t = DebugPage->transform();
    const glm::vec3 p = t.localPosition();
    t.SetLocalPosition({kPanelSlide - p.x, p.y, p.z});
}

// Shows the child whose name matches and hides its siblings. The menu is coloured first, even if
// there is no DataPage.
void UIDebugController::OpenPage(PageType page) {
    SetMenuState(page);
    if (!DataPage) return;
    for (const auto& child : DataPage->children()) child->SetActive(child->name() == PageTypeName(page));
}

void UIDebugController::SetMenuState(PageType page) {
    if (!MenuContent) return;
    const std::string selected = "Menu" + std::string(PageTypeName(page));
    for (const auto& child : MenuContent->children()) {
        const float shade = child->name() == selected ? kMenuOn : kMenuOff;
        const glm::vec4 color{shade, shade, shade, 1.0f};
        if (auto* button = child->GetComponent<engine::Button>()) button->colors.normalColor = color;
        if (engine::GameObject* bg = child->Find("BG"))
            if (auto* image = bg->GetComponent<engine::Image>()) image->color = color;
    }
}

// Rebuilds the filter and the visible list from scratch. With Log and Error on, _listLogTypes
// becomes Log, Error, Assert, Exception, and the stored messages of those types are added again by
// id.
void UIDebugController::CheckActiveLogType() {
    _listLogTypes.clear();
    if (_customLayoutVertical) _customLayoutVertical->ClearAll();
    // Items are reused, so a remembered one could soon show another entry.
    _nowSelectLogItem = nullptr;
    for (const auto& [type, toggle] : _dicToggle) {
        if (!toggle || !toggle->isOn()) continue;
        _listLogTypes.push_back(type);
        // Exceptions (and asserts) have no toggle of their own: the Error filter lists them.
        if (type == LogType::Error)
            _listLogTypes.insert(_listLogTypes.end(), {LogType::Assert, LogType::Exception});
    }
    if (!_customLayoutVertical) return;
    for (const auto& [id, log] : DebugManager::Instance().DicGetLogByType(_listLogTypes))
        _customLayoutVertical->AddItem(id);
}

// Switched without notification, so that the list is rebuilt once at the end and not once per
// toggle.
void UIDebugController::CloseAllToggle() {
    for (const auto& [type, toggle] : _dicToggle)
        if (toggle) toggle->SetIsOnWithoutNotify(false);
    CheckActiveLogType();
}

// The filters stay as they are, so new messages of the selected types go on being listed.
void UIDebugController::BtnClear_Click() {
    if (StackTraceTxt) StackTraceTxt->text.clear();
    DebugManager::Instance().ClearAllLog();
    if (_customLayoutVertical) _customLayoutVertical->ClearAll();
    _nowSelectLogItem = nullptr;
}

void UIDebugController::OnShowItem(engine::GameObject* item, int id) {
    item->SetName(std::to_string(id));
    // The entry may be gone from the log or its type no longer selected. Either way the item is
    // shown blank: no text, a transparent image and an empty stack trace on click.
    std::optional<DebugManager::LogData> log = DebugManager::Instance().GetLog(id);
    if (log && std::find(_listLogTypes.begin(), _listLogTypes.end(), log->logType) == _listLogTypes.end())
        log.reset();
    const std::string stackTrace = log ? log->StackTrace : std::string();
    if (auto* button = item->GetComponent<engine::Button>()) {
        // Without this, a reused item would also run the click handlers of the entries it showed
        // before.
        button->onClick.RemoveAllListeners();
        // The listener lives on the item's own button: it never outlives the item.
        button->onClick.AddListener(
            engine::WeakCall(this, &UIDebugController::logItem_Click, item, stackTrace));
    }
    // A pooled item may still carry the mark of the entry it showed before.
    if (engine::GameObject* sign = item->Find("SelectSign")) sign->SetActive(false);
    // Text and severity image are found by position, as second and third child, so the order
    // inside the LogItem template matters.
    if (item->childCount() > 1)
        if (auto* text = item->GetChild(1)->GetComponent<engine::Text>())
            text->text = log ? log->Message : "";
    if (item->childCount() > 2)
        if (auto* image = item->GetChild(2)->GetComponent<engine::Image>())
            image->color = log ? ColorOf(log->logType) : glm::vec4(0.0f);
}

// The old mark goes off before the new one goes on, so a second click on the same item leaves it
// marked.
void UIDebugController::logItem_Click(engine::GameObject* item, const std::string& stackTrace) {
    if (_nowSelectLogItem)
        if (engine::GameObject* sign = _nowSelectLogItem->Find("SelectSign")) sign->SetActive(false);
    if (engine::GameObject* sign = item->Find("SelectSign")) sign->SetActive(true);
    _nowSelectLogItem = item;
    if (StackTraceTxt) StackTraceTxt->text = stackTrace;
}

// Runs at opening, so a command registered later gets its line when the window is next opened.
void UIDebugController::CreatGmItem() {
    if (!GmItem || !GmItemContainer) return;
    myHelp::ClearChildsImmediate(GmItemContainer.Get());
    int index = 0;
    for (const DebugManager::GmData& gm : DebugManager::Instance().ListGmData()) {
        engine::GameObject* line = myHelp::CloneAndSetParent(GmItem.Get(), GmItemContainer.Get());
        if (!line) return;
        line->SetName("GmItem" + std::to_string(index++));  // one path per line for scripts
        if (auto* des = FindObj<engine::Text>("Des", line)) des->text = gm.Des;
        // May be null in a template without an input field; GmItem_Click then passes an empty
        // text.
        engine::InputField* input = FindObj<engine::InputField>("InputField", line);
        BindEvent("BtnDo", line,
                  engine::WeakCall(this, &UIDebugController::GmItem_Click,
                                   engine::Ref<engine::InputField>(input), gm),
                  "Button");
    }
}

void UIDebugController::GmItem_Click(engine::Ref<engine::InputField> input, const DebugManager::GmData& gm) {
    // An entry without a callback is a line whose button does nothing.
    if (!gm.Recall) return;
    gm.Recall(input ? input->text() : std::string());
}
