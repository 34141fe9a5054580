// ShapesFixture: the built game (BuiltGameFixture) plus the shape, sea and duck tables and the
// rotation module, for the shape-fitting, sea-shape and duck activities.
//
//   auto* shap = OpenActivity<UISelectShapController>("UISelectShap");
//   DragTo(shap->_data->ListElement[0]->ItemObj, Screen(shap->_data->ListShap[0]->ItemObj));
#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "BuiltGameFixture.h"
#include "engine/core/Object.h"
#include "ui/UIManager.h"

class ShapesFixture : public BuiltGameFixture {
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
    // World positions equal up to the screen round trip's rounding.
    static bool SamePlace(const glm::vec3& a, const glm::vec3& b);
    // Destroys the window through the manager, as the rotation does.
    void CloseActivity(const std::string& name);
};
