/*
 * Holds the edited string and keeps the linked text and placeholder in step with it. Typing and
 * deleting both build a new string and pass it to SetText, which applies the limit, refreshes the
 * display and notifies listeners. Focus gates the typing calls: a click sets it, and deactivating
 * or disabling the field clears it and reports the end of the edit.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/template/JsonRead.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts code points:
// "é" is two bytes but adds one.
std::size_t CodePoints(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Cuts just before the first code point over the limit, so no character is split. With limit 2,
// "aéb" (four bytes) is cut at byte 3, leaving "aé".
std::string Limit(std::string s, int limit) {
    if (limit <= 0) return s;
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && n++ == static_cast<std::size_t>(limit)) {
            s.resize(i);
            break;
        }
    }
    return s;
}
}  // namespace

void InputField::SetTextWithoutNotify(std::string text) {
    text_ = Limit(std::move(text), characterLimit);
    Show();
}

void InputField::SetText(std::string text) {
    std::string limited = Limit(std::move(text), characterLimit);
    // Compared after limiting, so a change that lies wholly beyond the limit notifies nobody.
    if (limited == text_) return;
    text_ = std::move(limited);
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::Show() {
    if (textComponent) textComponent->text = text_;
    if (placeholder) placeholder->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused_ = true;
    if (auto* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the listeners run, so one that deactivates the field again returns early and
    // onEndEdit fires once per edit.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::AppendText(std::string_view typed) {
    if (!focused_) return;
    // Only a full field stops here; otherwise SetText trims the excess, so with limit 5 "abcd"
    // plus "xyz" becomes "abcdx".
    if (characterLimit > 0 && CodePoints(text_) >= static_cast<std::size_t>(characterLimit)) return;
    SetText(text_ + std::string(typed));
}

void InputField::Backspace() {
    if (!focused_ || text_.empty()) return;
    std::string t = text_;
    // Starts at the last byte and steps back over continuation bytes to the lead byte, so the
    // whole last character goes.
    std::size_t i = t.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) --i;
    t.resize(i);
    SetText(std::move(t));
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

bool InputField::ReadProperty(std::string_view key, const nlohmann::json& value, AssetResolver& assets) {
    // Stored without a refresh or notification; ResolveLinks calls Show once the text and
    // placeholder links are set.
    if (key == "text") return json::Read(value, text_);
    if (key == "characterLimit") return json::Read(value, characterLimit);
    if (key == "textComponent" || key == "placeholder") return KeepLink(key, value);
    return Selectable::ReadProperty(key, value, assets);
}

void InputField::ResolveLinks(const GameObject& root) {
    Selectable::ResolveLinks(root);
    if (GameObject* t = LinkTarget("textComponent", *gameObject(), root))
        textComponent = t->GetComponent<Text>();
    if (GameObject* t = LinkTarget("placeholder", *gameObject(), root))
        placeholder = t->GetComponent<Graphic>();
    Show();
}

void InputField::RemapRefs(const CloneMap& map) {
    Selectable::RemapRefs(map);
    textComponent = map.Remap(textComponent);
    placeholder = map.Remap(placeholder);
}

}  // namespace engine
