/*
 * Makes the short floating hint. The built-in template is cloned under the window root, then the
 * clone's TextHint gets its speeds and its text is filled with the string-table entry for the
 * content.
 */
#include "ui/CommonTools.h"

#include "ui/ScreenComponents.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/template/Template.h"
#include "engine/ui/Text.h"
#include "ui/TextHint.h"
#include "ui/UiRoot.h"
#include "util/myHelp.h"
#include "data/Strings.h"

engine::GameObject* CommonTools::ShowTextHint(const std::string& content, float moveSpeed, float hideSpeed,
                                              int fontSize) {
    RegisterScreenComponents();  // the template names the TextHint behaviour
    auto hintTemplate = engine::BuiltinResources::Load<engine::Template>("Prefabs/TextHint");
    engine::GameObject* parent = UiRoot::Instance().mRoot.Get();
    // Either can be absent, so callers must be ready for null; nothing has been created at this
    // point.
    if (!hintTemplate || !parent) {
        engine::Log::Error("ShowTextHint: no Prefabs/TextHint or no window parent");
        return nullptr;
    }
    engine::GameObject* hint =
        myHelp::CloneAndSetParent(hintTemplate->Root(), *parent, glm::vec3(0.0f, -50.0f, 0.0f),
                                  glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f), true);
    if (!hint) return nullptr;
    // The behaviour and the text are each optional: a clone lacking one is still returned, without
    // those settings.
    if (auto* behaviour = hint->GetComponent<TextHint>()) behaviour->SetData(moveSpeed, hideSpeed);
    if (auto* text = hint->GetComponentInChildren<engine::Text>(true)) {
        text->text = Strings::Instance().Text(content);
        text->fontSize = fontSize;
    }
    return hint;
}
