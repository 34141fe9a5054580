/*
 * Builds the game on its real content for one test, lets the test reach windows by path, and
 * resets process-wide settings afterwards. The path helpers all start from Window(), which
 * searches under the window parent. Input and frames go through the host, and the sound checks
 * read what the recording backend has gathered since construction.
 */
#include "BuiltGameFixture.h"

#include <cctype>
#include <filesystem>

#include "Screenshots.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values, so a char above 127 has to pass through unsigned
    // char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

BuiltGameFixture::BuiltGameFixture() {
    builtgame::UseBuiltContent(host_);
    builtgame::InstallPackagedContent();
    driver_ = builtgame::AddDriver();
    audio_ = builtgame::RecordAudio();
    // The frame runs last, so that the driver and the audio recorder are already in place for it.
    host_.Step();
}

BuiltGameFixture::~BuiltGameFixture() {
    // Both settings are static and would outlive this fixture, reaching the next test in the same
    // process.
    engine::Time::SetTimeScale(1.0f);
    engine::Application::SetDataPath({});
}

engine::GameObject* BuiltGameFixture::Window(std::string_view path) const {
    return host_.Find("Canvas/UIClone/" + std::string(path));
}

bool BuiltGameFixture::IsOpen(std::string_view window) const {
    engine::GameObject* obj = Window(window);
    return obj && !obj->IsDestroying() && obj->activeSelf();
}

glm::vec2 BuiltGameFixture::ScreenPosOf(std::string_view path) const {
    engine::GameObject* obj = Window(path);
    EXPECT_NE(obj, nullptr) << path;
    return host_.ScreenPosOf(obj);
}

void BuiltGameFixture::Tap(std::string_view path) {
    engine::GameObject* obj = Window(path);
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_NE(obj, nullptr) << path;
    host_.Tap(host_.ScreenPosOf(obj));
}

void BuiltGameFixture::Click(std::string_view path) {
    engine::GameObject* obj = Window(path);
    // A missing object and an object without a Button both end as null here and fail the same
    // assertion.
    engine::Button* button = obj ? obj->GetComponent<engine::Button>() : nullptr;
    ASSERT_NE(button, nullptr) << path;
    button->onClick.Invoke();
}

void BuiltGameFixture::DragTo(glm::vec2 from, glm::vec2 to) {
    host_.Press(from);
    host_.MoveTo(to);
    host_.Release(to);
}

std::vector<std::string> BuiltGameFixture::PlayedClips() const {
    std::vector<std::string> names;
    for (const auto& play : audio_->plays()) names.push_back(play.clipName);
    return names;
}

int BuiltGameFixture::Played(std::string_view clip) const {
    const std::string wanted = Lower(clip);
    int count = 0;
    for (const auto& play : audio_->plays()) count += Lower(play.clipName) == wanted ? 1 : 0;
    return count;
}

void BuiltGameFixture::SaveScreenshot(const std::string& file) {
    const std::filesystem::path dir = std::filesystem::path(KIDS_BUILD_DIR) / "screenshots";
    const glm::vec2 size = host_.screenSize();
    EXPECT_TRUE(SaveCheckedScreenshot(dir / file, static_cast<int>(size.x), static_cast<int>(size.y)));
}
