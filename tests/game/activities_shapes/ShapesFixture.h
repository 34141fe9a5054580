// ShapesFixture: the shell fixture (built content, driver, recorded audio) plus the activity
// tables, the rotation module and pointer helpers for dragging pieces by their screen positions.
//
//   auto* shap = OpenActivity<UISelectShapController>("UISelectShap");
//   DragTo(shap->_data->ListElement[0]->ItemObj, Screen(shap->_data->ListShap[0]->ItemObj));
#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "ShellFixture.h"
#include "engine/core/Object.h"
#include "ui/UIManager.h"

class ShapesFixture : public ShellFixture {
protected:
    ShapesFixture();

    template <typename Controller>
    Controller* OpenActivity(const std::string& name) {
        UIManager::Instance().OpenWindow(name, UIWindowType::Normal, UIWindowLayer::None);
        host_.Step();
        engine::GameObject* window = Window(name);
        return window ? window->GetComponent<Controller>() : nullptr;
    }

    glm::vec2 Screen(const engine::Ref<engine::GameObject>& obj) const {
        return host_.ScreenPosOf(obj.Get());
    }
    // Press on the piece, move to `to`, release there: three frames.
    void DragTo(const engine::Ref<engine::GameObject>& piece, glm::vec2 to);
    int PlayCount(const std::string& clip) const;
    // World positions equal up to the screen round trip's rounding.
    static bool SamePlace(const glm::vec3& a, const glm::vec3& b);
    // Destroys the window through the manager, as the rotation does.
    void CloseActivity(const std::string& name);
    // <build>/screenshots/<name>.png of the current frame.
    void SaveScreenshot(const std::string& name);
};
