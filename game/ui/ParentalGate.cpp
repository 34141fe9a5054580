/*
 * A press starts the hold timer, Update advances it and invokes onOpened once, and a release or
 * disabling clears it.
 */
#include "ui/ParentalGate.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"

float ParentalGate::progress() const {
    if (!held_) return 0.0f;
    // A holdSeconds of zero or less counts as complete and avoids the division; 1.5 seconds held
    // of 2 gives 0.75.
    return holdSeconds > 0.0f ? std::min(heldFor_ / holdSeconds, 1.0f) : 1.0f;
}

void ParentalGate::OnPointerDown(engine::PointerEventData&) {
    held_ = true;
    opened_ = false;
    heldFor_ = 0.0f;
    ShowProgress();
}

void ParentalGate::OnPointerUp(engine::PointerEventData&) {
    Reset();
}

void ParentalGate::OnDisable() {
    Reset();
}

void ParentalGate::Update() {
    if (!held_ || opened_) return;
    heldFor_ += engine::Time::unscaledDeltaTime();
    ShowProgress();
    if (heldFor_ >= holdSeconds) {
        opened_ = true;
        onOpened.Invoke();
    }
}

void ParentalGate::Reset() {
    held_ = false;
    opened_ = false;
    heldFor_ = 0.0f;
    ShowProgress();
}

void ParentalGate::ShowProgress() {
    if (fill) fill->fillAmount = progress();
}
