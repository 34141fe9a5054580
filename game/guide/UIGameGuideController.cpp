/*
 * Lays the guide overlay over a control. PrivateAwake finds the window's parts once; each opening
 * then unpacks its arguments, cuts the hole, restarts the close button's timer and places the
 * parts. Place works from the target outwards: the hole copies the target, and the dialogue is set
 * off from the hole.
 */
#include "guide/UIGameGuideController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/GuideHole.h"
#include "engine/ui/Text.h"
#include "ui/UIManager.h"
#include "util/myHelp.h"
#include "data/Strings.h"

namespace {

// The pointer form of any_cast gives null on a type mismatch instead of throwing, so a short list
// and an argument of another type both end in the fallback.
template <typename T>
T ArgOr(const UIWindowArgs& objs, std::size_t index, T fallback) {
    if (index < objs.size())
        if (const T* value = std::any_cast<T>(&objs[index])) return *value;
    return fallback;
}

}  // namespace

void UIGameGuideController::PrivateAwake() {
    Hole = FindObj("Hole");
    HoleImage = FindObj("HoleImage", Hole.Get());
    Dialogue = FindObj("Dialogue");
    DialogueTxt = FindObj<engine::Text>("DialogueTxt", Dialogue.Get());
    ArrowGroup = FindObj("ArrowGroup", Dialogue.Get());
    BtnClose = BindEvent(
        "BtnClose", nullptr, [this](engine::Ref<engine::GameObject>) { CloseWindowWithinUIMgr(true); },
        "Button");
}

void UIGameGuideController::OnOpenWindow(const UIWindowArgs& objs) {
    // The match is on the exact type, so a target passed as a raw pointer is not found here and is
    // tried again as one below.
    Target = ArgOr<engine::Ref<engine::GameObject>>(objs, 0, {});
    if (!Target)
        if (auto* raw = ArgOr<engine::GameObject*>(objs, 0, nullptr)) Target = raw;
    SizeChange = ArgOr<glm::vec2>(objs, 1, glm::vec2{0.0f});
    Row = ArgOr<std::shared_ptr<const TableGameGuide>>(objs, 2, nullptr);

    CutHole();
    if (BtnClose) BtnClose->SetActive(false);
    // A timer left from an earlier opening would show the button too soon: reopened after 1.5 s,
    // it would appear 0.5 s later instead of 2 s.
    if (_showClose) StopRoutine(_showClose);
    _showClose = StartRoutine(ShowCloseLater());
    Place();
}

void UIGameGuideController::CutHole() {
    if (!HoleImage || !Hole) return;
    auto* dim = HoleImage->GetComponent<engine::GuideHole>();
    // Added at the first opening and found again at later ones, so the component is not doubled.
    if (!dim) dim = HoleImage->AddComponent<engine::GuideHole>();
    dim->color = {0.0f, 0.0f, 0.0f, 100.0f / 255.0f};
    dim->target = Hole->rectTransform();
}

engine::Routine UIGameGuideController::ShowCloseLater() {
    co_await engine::WaitForSeconds{WaitShowCloseTime};
    if (BtnClose) BtnClose->SetActive(true);
}

void UIGameGuideController::Place() {
    // Without a row or a target there is nothing to point at: the dim stays whole until closed.
    if (!Row || !Target || !Hole) {
        engine::Log::Error("UIGameGuide: opened without ", !Row ? "a guide row" : "a target");
        return;
    }
    if (DialogueTxt) {
        DialogueTxt->gameObject()->SetName(std::to_string(Row->ID));
        DialogueTxt->text = Strings::Instance().Text(DialogueText);
    }
    engine::RectTransform* hole = Hole->rectTransform();
    engine::RectTransform* target = Target->rectTransform();
    if (hole && target) {
        // A positive SizeChange makes the hole smaller: a 200 x 80 target with (20, 10) gives 180
        // x 70. A negative one leaves a margin around the target.
        hole->SetSizeDelta(target->rect().size() - SizeChange);
        // With the same pivot, the position copied below stands for the same point in both
        // rectangles.
        hole->SetPivot(target->pivot());
    }
    Hole->transform().SetPosition(Target->transform().position());

    if (Dialogue) {
        const auto parts = std::string_view(Row->DesOffset);
        // "30,-120" gives x 30 and y -120. Without a comma the first substr takes the whole text,
        // so "30" gives x 30 and y 0.
        const auto comma = parts.find(',');
        const int x = myHelp::StrToInt(parts.substr(0, comma));
        const int y = comma == std::string_view::npos ? 0 : myHelp::StrToInt(parts.substr(comma + 1));
        Dialogue->transform().SetLocalPosition(Hole->transform().localPosition() +
                                               glm::vec3(static_cast<float>(x), static_cast<float>(y), 0.0f));
    }
    if (ArrowGroup) {
        // The number is matched as text anywhere in the name, so direction 1 also turns on an
        // arrow whose name contains 12.
        const std::string direction = std::to_string(Row->DesDirection);
        for (const auto& arrow : ArrowGroup->children())
            arrow->SetActive(arrow->name().find(direction) != std::string::npos);
    }
}
