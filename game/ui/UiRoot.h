// UiRoot: knows the scene object under which every window lives ("Canvas/UIClone", bound by
// the driver at start-up) and creates a window from its name.
//
//   UiRoot::Instance().mRoot = engine::GameObject::Find...("Canvas/UIClone");
//   UIWindow* w = UiRoot::Instance().CreateWindow("Sub/UIFoo", UIWindowType::Normal);
//   // template "UI/Remote/Prefabs/Sub/UIFoo/Sub/UIFoo", controller class "UIFooController"
//
// Controllers are found by class name through engine::ComponentRegistry: every window
// controller is registered there under its plain class name by RegisterScreenComponents() (the top layer's windows by RegisterGameComponents()).
#pragma once

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "ui/UIWindow.h"

class UiRoot {
public:
    static UiRoot& Instance();

    // The parent of every window.
    engine::Ref<engine::GameObject> mRoot;

    // Clones the window's template (built-in "Prefabs/UI/<name>" when isSDKUI) under mRoot and
    // attaches "<last name segment>Controller", whose PrivateAwake runs at once. Null when the
    // template is missing or the controller is no UIWindow (the clone then stays). `type` and
    // `layer` are recorded by UIManager, not here.
    UIWindow* CreateWindow(std::string_view windowName, UIWindowType type,
                           UIWindowLayer layer = UIWindowLayer::Normal, bool isSDKUI = false);

    int CanvasOrder() const { return mCanvasOrder; }
    void SetCanvasOrder(int order) { mCanvasOrder = order; }
    // Adds the current order to every Canvas on `obj` and below (inactive ones too), then steps
    // the order by 10.
    void SetCanvasOrder(engine::GameObject& obj);

    // Screen pixels per unit of mRoot's rectangle, per axis; (1, 1) when there is no root.
    glm::vec2 GetScreenCanvasScale() const;

    // The resource path of a window's template: "Sub/UIFoo" gives "UI/Remote/Prefabs/Sub/UIFoo/Sub/UIFoo".
    static std::string TemplatePathOf(std::string_view windowName);
    // "Sub/UIFoo" gives "UIFooController".
    static std::string ControllerClassName(std::string_view windowName);

private:
    int mCanvasOrder = 10;
};
