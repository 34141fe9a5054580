// engine::testing::Host: a headless runtime for tests, stepping fixed frames of 1/60 s.
//
//   engine::testing::Host host;                       // 1920x1080, camera, "Canvas", "EventSystem"
//   auto* btn = engine::GameObject::Create("Btn", host.Find("Canvas"), true);
//   host.Tap(host.ScreenPosOf(btn));                  // press one frame, release the next
//   host.StepSeconds(1.0f);
//   EXPECT_EQ(host.logs().Count(engine::LogLevel::Error), 0);
//
// Each host makes a fresh Runtime (current while the host lives), a fresh data folder (the
// application's persistent path, removed with the host) and captures the log.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/Log.h"

namespace engine {
class Runtime;
class GameObject;
class Camera;
class EventSystem;
}  // namespace engine

namespace engine::testing {

class ScriptedPlatform;

struct HostOptions {
    int width = 1920;
    int height = 1080;
    bool camera = true;       // a root "Main Camera" at (0, 0, -10)
    bool canvas = true;       // a root "Canvas" with a Canvas
    bool eventSystem = true;  // a root "EventSystem" with an EventSystem
    bool muteLog = true;      // keep stderr quiet; the capture still sees everything
};

class Host {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    Host();
    explicit Host(HostOptions options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    Runtime& runtime() const { return *runtime_; }
    ScriptedPlatform& platform() const { return *platform_; }
    LogCapture& logs() { return logs_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // Ends the runtime and starts a new one on the same data folder, as quitting and starting the
    // program again would: the scene, the engine's state and the game's are all made anew.
    void Restart();

    void SetScreenSize(int width, int height);
    glm::vec2 screenSize() const;

    void Step(int frames = 1);
    // As many whole frames as cover `seconds` (at least one).
    void StepSeconds(float seconds);

    // Pointer input at screen pixels (origin bottom left); each call runs one frame. Without a
    // finger it is the primary pointer, finger 0; fingers 1, 2... touch beside it.
    void Press(float x, float y);
    void MoveTo(float x, float y);
    void Release(float x, float y);
    void Press(int finger, glm::vec2 p);
    void MoveTo(int finger, glm::vec2 p);
    void Release(int finger, glm::vec2 p);
    void Press(glm::vec2 p) { Press(p.x, p.y); }
    void MoveTo(glm::vec2 p) { MoveTo(p.x, p.y); }
    void Release(glm::vec2 p) { Release(p.x, p.y); }
    // Press one frame, release the next.
    void Tap(float x, float y);
    void Tap(glm::vec2 p) { Tap(p.x, p.y); }
    // Press at `from`, move in a straight line over `seconds`, release at `to`.
    void Drag(glm::vec2 from, glm::vec2 to, float seconds = 0.25f);
    // The back key (Escape / Android back) once, in one frame.
    void PressBack();

    // An object by path from the scene roots ("Canvas/UIClone/UIMain/BtnStart"), inactive ones too.
    GameObject* Find(std::string_view path) const;
    // The screen position of the object's pivot (null: the origin).
    glm::vec2 ScreenPosOf(const GameObject* obj) const;

    GameObject* canvas() const;
    Camera* camera() const;
    EventSystem* eventSystem() const;

private:
    void StartRuntime();

    HostOptions options_;
    LogCapture logs_;
    std::filesystem::path dataDir_;
    std::unique_ptr<Runtime> runtime_;
    ScriptedPlatform* platform_ = nullptr;  // owned by the runtime
};

}  // namespace engine::testing
