// Writes <build>/screenshots/screens/<screen>_<shape>.png for every screen of the catalogue at
// 4:3, 16:9 and 21:9: the activities after one right move, the windows as they open, and the
// balloon reward over an activity; each picture drawn the plain way too, and alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ScreenCatalogue.h"
#include "Screenshots.h"
#include "autoplay/StrategyTable.h"
#include "ui/UIManager.h"

namespace {

namespace fs = std::filesystem;

// The move a child who knows the answer makes, through the pointer.
void PlayOneMove(ScreenFixture& f, const Screen& screen) {
    auto* window = UIManager::Instance().GetUIWindow<UIWindow>(screen.window);
    auto strategy = StrategyTable::Make(screen.window);
    if (!window || !strategy) return;
    const std::optional<AutoMove> move = strategy->NextMove(*window);
    if (!move) return;
    if (move->kind == AutoMove::Kind::Tap) {
        f.host_.Tap(move->press);
    } else if (move->dropOn) {
        f.host_.Drag(move->press, f.host_.ScreenPosOf(move->dropOn.Get()) + move->dropOffset);
    }
    f.host_.StepSeconds(0.6f);
}

void Save(ScreenFixture& f, const std::string& name) {
    const fs::path dir = fs::path(KIDS_BUILD_DIR) / "screenshots" / "screens";
    fs::create_directories(dir);
    for (const ScreenShape& shape : kShapes) {
        if (shape.height != 1080) continue;  // the small window has the phone's shape
        f.host_.SetScreenSize(shape.width, shape.height);
        f.host_.Step();
        EXPECT_TRUE(
            SaveCheckedScreenshot(dir / (name + "_" + shape.name + ".png"), shape.width, shape.height));
    }
}

class ScreenShapesScreenshotTest : public ScreenFixture, public ::testing::WithParamInterface<Screen> {
protected:
    ScreenShapesScreenshotTest() { UseLanguageOf(GetParam()); }
};

TEST_P(ScreenShapesScreenshotTest, SavesThePictures) {
    GetParam().show(*this);
    if (GetParam().activity) PlayOneMove(*this, GetParam());
    Save(*this, std::string(GetParam().name) + (std::string(GetParam().language) == "zh" ? "" : "_en"));
}

class RewardScreenshotTest : public ScreenFixture {};

TEST_F(RewardScreenshotTest, OverAnActivity) {
    Screens().front().show(*this);
    ShowReward(*this);
    Save(*this, "UIFlyBalloon_over_UISelectShap");
}

std::string CaseName(const ::testing::TestParamInfo<Screen>& info) {
    return CaseNameOf(info.param);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenShapesScreenshotTest, ::testing::ValuesIn(Screens()), CaseName);
// The main screen, the parents' settings, the rest screen and the activities in English.
std::vector<Screen> ShownInEnglish() {
    std::vector<Screen> out;
    for (const Screen& screen : Screens())
        if (screen.activity || std::string(screen.name) == "UIMain" || std::string(screen.name) == "UISetting_parents" ||
            std::string(screen.name) == "UIRest")
            out.push_back(screen);
    return InLanguage(out, "en");
}

INSTANTIATE_TEST_SUITE_P(ScreensInEnglish, ScreenShapesScreenshotTest, ::testing::ValuesIn(ShownInEnglish()),
                         CaseName);

}  // namespace
