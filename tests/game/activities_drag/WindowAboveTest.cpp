// A window standing above an activity (the exit prompt, a message box) takes the pointer: the
// activity's drag step ignores it and a piece held when the window opens goes back. The
// activity's timers go on under it.
#include <ostream>
#include <string>

#include <glm/geometric.hpp>

#include "DragFixture.h"
#include "activities/UISelectShapController.h"
#include "shell/UIExitController.h"
#include "ui/UIManager.h"
#include "ui/UIMsgBoxController.h"

namespace {

struct AboveCase {
    const char* activity;
    const char* window;
    void (*open)();
};

void PrintTo(const AboveCase& c, std::ostream* out) {
    *out << c.activity << " under " << c.window;
}

const AboveCase kCases[] = {
    {"UISelectShap", "UIExit", [] { UIExitController::Open(); }},
    {"UISelectShap", "UIMsgBox", [] { UIMsgBoxController::Open("网络连接错误", "确定"); }},
    {"UIFarmOrWild", "UIExit", [] { UIExitController::Open(); }},
};

class WindowAboveTest : public DragFixture, public ::testing::WithParamInterface<AboveCase> {
protected:
    void SetUp() override {
        Open(GetParam().activity);
        pair_ = FindPair();
        ASSERT_TRUE(pair_.piece);
        start_ = ScreenPos(pair_.piece);
    }
    void OpenAbove() {
        GetParam().open();
        host_.Step();
        ASSERT_TRUE(UIManager::Instance().HasWindowAbove(*Activity()));
    }
    void CloseAbove() {
        UIManager::Instance().CloseWindow(GetParam().window, true);
        host_.Step();
        ASSERT_FALSE(UIManager::Instance().HasWindowAbove(*Activity()));
    }
    bool AtStart() const { return glm::distance(ScreenPos(pair_.piece), start_) < 0.01f; }

    Pair pair_;
    glm::vec2 start_{0.0f};
};

TEST_P(WindowAboveTest, DragUnderItPlacesNothingAndAHeldPieceGoesBack) {
    const glm::vec2 seat = ScreenPos(pair_.seat);
    host_.Press(start_);
    host_.MoveTo((start_ + seat) * 0.5f);
    ASSERT_FALSE(AtStart());
    OpenAbove();
    EXPECT_TRUE(AtStart());
    host_.MoveTo(seat);
    host_.Release(seat);
    EXPECT_TRUE(AtStart());
    EXPECT_FALSE(Counted(pair_.piece));

    DragTo(pair_.piece, seat);
    EXPECT_TRUE(AtStart());
    EXPECT_FALSE(Counted(pair_.piece));

    CloseAbove();
    DragTo(pair_.piece, seat);
    EXPECT_TRUE(Counted(pair_.piece));
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowAboveTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(info.param.activity) + "Under" + info.param.window;
});

// The pause before the next stage runs out under the exit prompt as it would without it.
TEST_F(DragFixture, StageTimerGoesOnUnderTheExitPrompt) {
    Open("UISelectShap");
    auto* shap = dynamic_cast<UISelectShapController*>(Activity());
    ASSERT_NE(shap, nullptr);
    const UISelectShapData* first = shap->_data.get();
    for (Pair pair = FindPair(); pair.piece; pair = FindPair()) DragTo(pair.piece, ScreenPos(pair.seat));
    ASSERT_EQ(shap->_successCount, 3);
    UIExitController::Open();
    host_.StepSeconds(1.05f);
    EXPECT_NE(shap->_data.get(), first);
    EXPECT_EQ(shap->_successCount, 0);
    EXPECT_TRUE(UIManager::Instance().HasWindowAbove(*shap));
}

}  // namespace
