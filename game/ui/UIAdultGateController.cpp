/*
 * Runs a small tap-in-order test: each opening draws a fresh task and key layout, and every tap is
 * checked at once against the next expected digit. The key handlers are bound once by slot number
 * and look up the digit at tap time, so a reshuffle needs no rebinding. The first wrong tap closes
 * the window, and the last right one closes it and then runs the stored callback.
 */
#include "ui/UIAdultGateController.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>

#include "data/Strings.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "ui/ParentTexts.h"
#include "ui/UIManager.h"

void UIAdultGateController::Open(std::function<void()> onPassed) {
    UIManager::Instance().OpenWindow("UIAdultGate", UIWindowType::PopupTip, UIWindowLayer::Effect, false,
                                     {std::move(onPassed)});
}

void UIAdultGateController::PrivateAwake() {
    BindEvent("BtnClose", nullptr, [this](engine::Ref<engine::GameObject>) { CloseWindowWithinUIMgr(true); });
    for (int slot = 0; slot < 10; ++slot)
        BindEvent("Keys/Key" + std::to_string(slot), nullptr,
                  [this, slot](engine::Ref<engine::GameObject>) { KeyTapped(slot); });
}

void UIAdultGateController::OnOpenWindow(const UIWindowArgs& objs) {
    UIWindow::OnOpenWindow(objs);
    // Cleared first, so an opening without a usable callback cannot run the one left from an
    // earlier opening.
    _onPassed = nullptr;
    if (!objs.empty())
        if (const auto* action = std::any_cast<std::function<void()>>(&objs[0])) _onPassed = *action;
    NewTask();
}

void UIAdultGateController::NewTask() {
    // Three different digits, drawn from the ten; then the ten keys shuffled by the same generator.
    std::array<int, 10> digits{};
    std::iota(digits.begin(), digits.end(), 0);
    // Swapping slot i only with slots i to 9 keeps digits already drawn out of later draws, so the
    // three differ.
    for (int i = 0; i < kDigits; ++i) {
        std::swap(digits[i], digits[engine::Random::Range(i, 10)]);
        _task[i] = digits[i];
    }
    std::iota(_keyDigits.begin(), _keyDigits.end(), 0);
    for (int i = 9; i > 0; --i) std::swap(_keyDigits[i], _keyDigits[engine::Random::Range(0, i + 1)]);
    _tapped = 0;

    if (auto* task = FindObj<engine::Text>("Task")) {
        const Strings& strings = Strings::Instance();
        std::string words = strings.Text(ParentTexts::kGateTask);
        for (int i = 0; i < kDigits; ++i) {
            if (i > 0) words += ' ';
            words += strings.Text(ParentTexts::kNumberWords[_task[i]]);
        }
        task->text = words;
    }
    for (int slot = 0; slot < 10; ++slot)
        if (auto* label = FindObj<engine::Text>("Keys/Key" + std::to_string(slot) + "/Text"))
            label->text = std::to_string(_keyDigits[slot]);
}

void UIAdultGateController::KeyTapped(int slot) {
    if (slot < 0 || slot >= 10 || _tapped >= kDigits) return;
    // With the task 3 7 1 and _tapped at 1, only the slot whose digit is 7 goes on.
    if (_keyDigits[slot] != _task[_tapped]) {
        CloseWindowWithinUIMgr(true);
        return;
    }
    if (++_tapped < kDigits) return;
    // Moved to a local because closing may destroy this window together with its members.
    std::function<void()> passed = std::move(_onPassed);
    _onPassed = nullptr;
    CloseWindowWithinUIMgr(true);
    if (passed) passed();
}
