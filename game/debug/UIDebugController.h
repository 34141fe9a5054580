// UIDebugController: the developer console "UIDebug", drawn above every other window (layer Log).
// It shows a frames-per-second counter at all times and, on demand, a panel with four pages
// picked from a side menu: device facts, the captured log filtered by severity with the selected
// message's stack trace, one line per GM command, and a profiler page.
//
//   DebugManager::Instance().Init();   // the only opener: "Prefabs/UI/UIDebug" from the built-ins
//
// The log list is a recycling list, so a long log costs item objects only for what is in view;
// each item shown looks its message up by id. Only Log, Warning and Error have filters; the
// Error filter also lists exceptions and asserts.
#pragma once

#include <glm/vec4.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "debug/DebugManager.h"
#include "engine/core/Object.h"
#include "ui/UIWindow.h"

namespace engine {
class InputField;
class Text;
class Toggle;
}  // namespace engine
class CustomLayoutVertical;

enum class PageType { SystemPage = 0, ConsolePage = 1, GmPage = 2, ProfilerPage = 3 };

std::string_view PageTypeName(PageType page);

class UIDebugController : public UIWindow {
public:
    static constexpr float kPanelSlide = 185.0f;

    float showTime = 1.0f;

    void PrivateAwake() override;
    void Update() override;

    // A new message: listed when its type is selected. Main thread only.
    void AddLog(int id, const std::string& message, const std::string& stackTrace, LogType type);

    const std::vector<LogType>& ActiveLogTypes() const { return _listLogTypes; }
    // "FPS " and the rate with two decimals and no forced leading zero ("FPS .50").
    static std::string FpsText(int frames, float seconds);
    // The severity colour of a list item.
    static glm::vec4 ColorOf(LogType type);

protected:
    void OnOpenWindow(const UIWindowArgs& objs) override;

private:
    void BtnShow_Click();
    void BtnClose_Click();
    void BtnMenu_Click();
    void MenuPage_Click(PageType page);
    void BtnClear_Click();
    void logItem_Click(engine::GameObject* item, const std::string& stackTrace);
    void GmItem_Click(engine::Ref<engine::InputField> input, const DebugManager::GmData& gm);
    void OnShowItem(engine::GameObject* item, int id);

    void SetPagePos();
    void OpenPage(PageType page);
    void SetMenuState(PageType page);
    void CheckActiveLogType();
    void CloseAllToggle();
    void CreatGmItem();

    engine::Ref<engine::GameObject> DebugPage, DataPage, ConsolePage, GmPage, SystemPageObj, BtnShow,
        MenuContent, GmItem, GmItemContainer, LogItem;
    engine::Ref<CustomLayoutVertical> _customLayoutVertical;
    engine::Ref<engine::Text> StackTraceTxt, textFps;
    engine::Ref<engine::Toggle> ToggleCommon, ToggleWarning, ToggleError;
    std::vector<std::pair<LogType, engine::Ref<engine::Toggle>>> _dicToggle;
    std::vector<LogType> _listLogTypes;
    engine::Ref<engine::GameObject> _nowSelectLogItem;
    int count = 0;
    float deltaTime = 0.0f;
};
