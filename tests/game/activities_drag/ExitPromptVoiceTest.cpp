// The exit prompt speaks its question over the game; the activity behind goes on, but its voices
// wait for the prompt and are said after cancel.
#include <algorithm>
#include <string>

#include "DragFixture.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "shell/UIExitController.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* kQuestion = "小朋友，真的要离开吗？";
constexpr const char* kDuckTitle = "送它们回家";
constexpr const char* kShapesTitle = "把图形放进它的影子里";

class ExitPromptVoiceTest : public DragFixture {
protected:
    bool Speaking(const std::string& clip) const {
        const auto playing = audio_->Playing();
        return std::any_of(playing.begin(), playing.end(), [&](const auto& p) { return p.clipName == clip; });
    }
    // Gives the newest play of the clip, or null if it was never played. The pointer leads into
    // the backend's record list, so read it before stepping further.
    const engine::RecordingAudioBackend::PlayRecord* Last(const std::string& clip) const {
        const engine::RecordingAudioBackend::PlayRecord* last = nullptr;
        for (const auto& play : audio_->plays())
            if (play.clipName == clip) last = &play;
        return last;
    }
};

TEST_F(ExitPromptVoiceTest, TheQuestionIsSaidAtOnceAndTheGamesVoicesWaitUntilCancel) {
    UIManager::Instance().OpenWindow("UIDuck", UIWindowType::Normal, UIWindowLayer::None);
    host_.StepSeconds(0.3f);
    ASSERT_TRUE(Speaking(kDuckTitle));
    UIExitController::Open();
    host_.Step();
    EXPECT_TRUE(Speaking(kQuestion));
    EXPECT_FALSE(Speaking(kDuckTitle)) << "cut off by the question";
    // The rotation opens the next activity behind the prompt: it runs, its instruction waits.
    UIManager::Instance().OpenWindow("UISelectShap", UIWindowType::Normal, UIWindowLayer::None);
    host_.StepSeconds(8.0f);
    // Still one play each: the cut-off title is not restarted while the prompt stands, and the
    // question is not repeated during the long wait.
    EXPECT_EQ(Played(kDuckTitle), 1);
    EXPECT_EQ(Played(kShapesTitle), 0);
    EXPECT_EQ(Played(kQuestion), 1);
    EXPECT_TRUE(IsOpen("UIExit"));
    Tap("UIExit/BtnCancel");
    host_.StepSeconds(0.2f);
    EXPECT_TRUE(Speaking(kDuckTitle)) << "said again from its start";
    host_.StepSeconds(8.0f);
    EXPECT_EQ(Played(kDuckTitle), 2);
    // Has to stop the test on failure, since Last would return null for an unplayed clip and the
    // next line dereferences it.
    ASSERT_EQ(Played(kShapesTitle), 1);
    // The waiting voices come one after the other. Last picks the second play of the duck title
    // here; if that began at 9 s and lasted 2 s, the shapes title may start at 11 s or later.
    EXPECT_GE(Last(kShapesTitle)->startTime, Last(kDuckTitle)->startTime + Last(kDuckTitle)->length);
}

TEST_F(ExitPromptVoiceTest, CancelStopsTheQuestion) {
    UIExitController::Open();
    host_.StepSeconds(0.5f);
    // The question must still be running at this point, or its silence after cancel would prove
    // nothing.
    ASSERT_TRUE(Speaking(kQuestion));
    Tap("UIExit/BtnCancel");
    host_.StepSeconds(0.1f);
    EXPECT_FALSE(Speaking(kQuestion));
    // Tells a question that was cut off from one that merely reached its end in the last step.
    EXPECT_TRUE(Last(kQuestion)->stopped);
}

}  // namespace
