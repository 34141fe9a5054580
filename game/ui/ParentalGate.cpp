/*
 * Turns a tap into an adult gate whose callback, bound weakly, leads to Passed.
 */
#include "ui/ParentalGate.h"

#include <functional>

#include "engine/core/WeakCall.h"
#include "ui/UIAdultGateController.h"

void ParentalGate::OnPointerClick(engine::PointerEventData&) {
    UIAdultGateController::Open(std::function<void()>(engine::WeakCall(this, &ParentalGate::Passed)));
}
