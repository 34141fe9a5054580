// InputField: an editable line of text shown through its textComponent (and a placeholder
// while empty). A click focuses it; typed text arrives through AppendText/Backspace (the
// backend or a test types); losing focus ends the edit.
//
//   auto* field = line->Find("InputField")->GetComponent<engine::InputField>();
//   field->onEndEdit.AddListener([](const std::string& text) { ... });
//   std::string typed = field->text();
#pragma once

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

class InputField : public ClonableComponent<InputField, Selectable>, public IPointerClickHandler {
public:
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // 0: no limit (in UTF-8 code points)

    const std::string& text() const { return text_; }
    void SetText(std::string text);  // notifies onValueChanged when it changes
    void SetTextWithoutNotify(std::string text);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();  // ends the edit: onEndEdit
    // Typing while focused.
    void AppendText(std::string_view typed);
    void Backspace();

    void OnPointerClick(PointerEventData& e) override;
    void OnDisable() override;
    bool ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) override;
    void ResolveLinks(const GameObject& templateRoot) override;
    void RemapRefs(const CloneMap& map) override;

private:
    void Show();

    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
