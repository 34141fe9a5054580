// ScriptedPointerPlatform: lets an input script drive the pointer and the back key of a platform
// that reads real devices (the SDL window). It passes everything else through to it (the drawing,
// what is made ready ahead, its pacing), and the pointer too until the script first
// sets the pointer; from then on the script's pointer replaces the mouse, until the real pointer
// moves, is pressed or is lifted. Back presses add up.
//
//   auto scripted = std::make_unique<ScriptedPointerPlatform>(std::move(sdlPlatform));
//   scripted->SetPointer(true, {960, 540});   // held from the next frame on
#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/FingerSamples.h"
#include "engine/core/Platform.h"

class ScriptedPointerPlatform : public engine::Platform {
public:
    explicit ScriptedPointerPlatform(std::unique_ptr<engine::Platform> inner) : inner_(std::move(inner)) {}

    void Poll(engine::InputSnapshot& input) override;
    void Present(engine::Runtime& runtime) override { inner_->Present(runtime); }
    void Prepare(const std::shared_ptr<engine::Texture2D>& texture) override { inner_->Prepare(texture); }
    bool PrepareDrawing(const engine::DrawList& list) override { return inner_->PrepareDrawing(list); }
    bool Paced() const override { return inner_->Paced(); }

    void SetPointer(bool held, glm::vec2 screenPosition);
    // Fingers 1, 2... beside the pointer; once the script has set one, its fingers replace the
    // device's other fingers.
    void SetFinger(int finger, bool held, glm::vec2 screenPosition);
    void PressBack() { ++backPresses_; }

private:
    std::unique_ptr<engine::Platform> inner_;
    bool scripted_ = false;
    bool polled_ = false;
    bool deviceHeld_ = false;
    glm::vec2 devicePointer_{0.0f};
    bool held_ = false;
    glm::vec2 pointer_{0.0f};
    bool scriptedFingers_ = false;
    engine::FingerSamples fingers_;
    int backPresses_ = 0;
};
