/*
 * Builds windows from their names: one name gives both the template path and the controller class.
 * CreateWindow loads the template, clones it under mRoot and attaches the controller, and returns
 * null at the first of these steps that fails. The canvas order is a running counter that
 * SetCanvasOrder hands out in steps, and GetScreenCanvasScale measures mRoot against the screen.
 */
#include "ui/UiRoot.h"

#include "ui/ScreenComponents.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/template/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SceneWalk.h"
#include "resources/ResourcesManager.h"
#include "util/myHelp.h"
#include "engine/core/Services.h"

UiRoot& UiRoot::Instance() {
    return engine::RuntimeState<UiRoot>();
}

std::string UiRoot::ControllerClassName(std::string_view windowName) {
    const auto slash = windowName.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? windowName : windowName.substr(slash + 1);
    return std::string(last) + "Controller";
}

std::string UiRoot::TemplatePathOf(std::string_view windowName) {
    const std::string name(windowName);
    return "UI/Remote/Prefabs/" + name + "/" + name;
}

UIWindow* UiRoot::CreateWindow(std::string_view windowName, UIWindowType, UIWindowLayer, bool isSDKUI) {
    // AddComponent below finds the controller by its class name, so the registration has to come
    // first.
    RegisterScreenComponents();
    const std::string name(windowName);
    std::shared_ptr<engine::Template> windowTemplate =
        isSDKUI ? engine::BuiltinResources::Load<engine::Template>("Prefabs/UI/" + name)
                : ResourcesManager::Instance().LoadResource<engine::Template>(TemplatePathOf(name), false, true);
    if (!windowTemplate) return nullptr;

    engine::GameObject* clone = myHelp::CloneAndSetParent(&windowTemplate->Root(), mRoot.Get());
    if (!clone) return nullptr;
    const std::string className = ControllerClassName(windowName);
    auto* window = dynamic_cast<UIWindow*>(clone->AddComponent(className));
    if (!window) {
        engine::Log::Error("Cant find UIWindow: ", className,
                           ", check the name or remove any outter namespace.");
        return nullptr;
    }
    return window;
}

void UiRoot::SetCanvasOrder(engine::GameObject& obj) {
    // Adding keeps the canvases of one object in their own order. From the initial 10, canvases
    // with 0 and 2 become 10 and 12, and the next object starts at 20.
    for (engine::Canvas* canvas : obj.GetComponentsInChildren<engine::Canvas>(true))
        canvas->sortingOrder += mCanvasOrder;
    mCanvasOrder += 10;
}

glm::vec2 UiRoot::GetScreenCanvasScale() const {
    const engine::RectTransform* rect = mRoot ? mRoot->rectTransform() : nullptr;
    // An empty rectangle would cause a division by zero below. A screen 1080 pixels wide over a
    // root 720 units wide gives 1.5 for x.
    if (!rect || rect->rect().width <= 0.0f || rect->rect().height <= 0.0f) return {1.0f, 1.0f};
    const glm::vec2 screen = engine::ScreenSize();
    return {screen.x / rect->rect().width, screen.y / rect->rect().height};
}
