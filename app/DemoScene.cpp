/*
 * Instantiates the demo template below the start scene's roots, finds its parts by path and gives
 * the button a listener that steps through a fixed table of looks. The roots have to be built
 * first, because FindRoot searches the engine's current scene roots. When the template or a part
 * cannot be found, setup logs it and returns without adding the listener.
 */
#include "app/DemoScene.h"

#include <array>

#include "core/StartScene.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/template/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SceneWalk.h"
#include "engine/ui/Text.h"

namespace {

// What one click applies together: the title's text, the picture's colour and the button's colour.
struct Look {
    const char* title;
    glm::vec4 picture;
    glm::vec4 button;
};

constexpr std::array<Look, 3> kLooks{{
    {"圆形", {1.0f, 0.45f, 0.45f, 1.0f}, {0.3f, 0.7f, 0.3f, 1.0f}},
    {"方形", {0.45f, 0.6f, 1.0f, 1.0f}, {0.85f, 0.35f, 0.75f, 1.0f}},
    {"三角形", {0.5f, 0.9f, 0.5f, 1.0f}, {0.95f, 0.75f, 0.2f, 1.0f}},
}};

// Splits the path at its first slash: "Canvas/UIClone" picks the root "Canvas" and looks up
// "UIClone" below it. Without a slash the root itself is the result. Only the first root of that
// name is searched; null when no root has it.
engine::GameObject* FindRoot(std::string_view path) {
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (engine::GameObject* root : engine::SceneRoots()) {
        if (root->name() != rootName) continue;
        return slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
    }
    return nullptr;
}

// Null, with one log line, both when the object is absent and when it lacks a T.
template <typename T>
T* ComponentAt(engine::GameObject& scene, std::string_view path) {
    engine::GameObject* obj = scene.Find(path);
    T* c = obj ? obj->GetComponent<T>() : nullptr;
    if (!c) engine::Log::Error("Demo scene: ", path, " is missing");
    return c;
}

}  // namespace

void SetupDemoScene(const AppOptions&) {
    BuildStartSceneRoots();
    auto demo = engine::BuiltinResources::Load<engine::Template>("Demo/DemoScene");
    if (!demo) {
        engine::Log::Error("Demo scene: Resources/Demo/DemoScene.json cannot be loaded");
        return;
    }
    engine::GameObject* scene = demo->Instantiate(FindRoot("Canvas/UIClone"));
    // All four lookups run before the test, so each missing part gets its log line. BtnChange is
    // looked up twice: its Button takes the click, its Image the colour.
    auto* button = ComponentAt<engine::Button>(*scene, "BtnChange");
    auto* title = ComponentAt<engine::Text>(*scene, "Title");
    auto* picture = ComponentAt<engine::Image>(*scene, "Picture");
    auto* buttonImage = ComponentAt<engine::Image>(*scene, "BtnChange");
    if (!button || !title || !picture || !buttonImage) return;
    // The listener outlives this call, so it holds references that it tests one by one at each
    // click. `next` lives inside the lambda, which is why it is mutable.
    button->onClick.AddListener([title = engine::Ref(title), picture = engine::Ref(picture),
                                 buttonImage = engine::Ref(buttonImage), next = std::size_t{0}]() mutable {
        // The first click shows entry 0; the fourth has next = 3, and 3 % 3 = 0 starts over.
        const Look& look = kLooks[next++ % kLooks.size()];
        if (title) title->text = look.title;
        if (picture) picture->color = look.picture;
        if (buttonImage) buttonImage->color = look.button;
    });
}
