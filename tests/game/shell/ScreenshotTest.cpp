/*
 * Every ShotCase pairs an output file name and a screen size with a function that puts windows on
 * the fixture's host. The one parameterised test sets the size, runs that function, lets a little
 * more simulated time pass, saves the frame and reads the PNG back to compare its size. Scenes
 * that several cases share or that need more steps are free functions, and the others are lambdas
 * in the case list. Where random choices shape the picture, the scene seeds the generator and
 * steps by fixed times, so that those choices repeat from run to run.
 */
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "BuiltGameFixture.h"
#include "Screenshots.h"
#include "activities/UIFlyBalloonController.h"
#include "activities/UIStudyController.h"
#include "core/UILoadingController.h"
#include "data/TableGameGuide.h"
#include "data/TableManager.h"
#include "data/TableStudy.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/core/Random.h"
#include "engine/render/PngFile.h"
#include "engine/template/Template.h"
#include "guide/GuideSystem.h"
#include "shell/UIExitController.h"
#include "shell/UIMainController.h"
#include "shell/UIMsgProtectionController.h"
#include "shell/UIPrivacyPolicyController.h"
#include "shell/UIRateUsController.h"
#include "shell/UISettingController.h"
#include "shell/UIUserAgreementController.h"
#include "ui/CommonTools.h"
#include "ui/UIMsgBoxController.h"
#include "ui/UIWaitingController.h"
#include "ui/WindowCommands.h"

namespace {

// Pictures of the shell windows as the game shows them, for people to look at; the test checks
// that each one was drawn, and drawn as the plain way of drawing draws it.
class ScreenshotTest;

// One picture: show runs after the screen has its size, and it should leave the scene ready apart
// from the last 0.3 seconds that the test steps itself.
struct ShotCase {
    const char* file;
    int width;
    int height;
    std::function<void(ScreenshotTest&)> show;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ShotCase. A failing case is then reported as "UIMain_4x3.png at 1440x1080" instead of a dump of
// bytes.
void PrintTo(const ShotCase& c, std::ostream* os) {
    *os << c.file << " at " << c.width << "x" << c.height;
}

// The base is already a test fixture, so WithParamInterface adds just GetParam(). The using
// declarations make host_ and Window public here, which lets the free functions and lambdas reach
// them through a ScreenshotTest&.
class ScreenshotTest : public BuiltGameFixture, public ::testing::WithParamInterface<ShotCase> {
public:
    using BuiltGameFixture::host_;
    using BuiltGameFixture::Window;
};

void ShowBalloons(ScreenshotTest& t, bool popOne) {
    // Seeded before the windows open, so that random numbers drawn while opening belong to the
    // repeatable sequence too.
    engine::Random::Seed(8);
    UIMainController::Open();
    UIFlyBalloonController::Open({});
    t.host_.StepSeconds(4.0f);
    if (!popOne) return;
    engine::GameObject* emitters = t.Window("UIFlyBalloon/BalloonEmitters");
    // Emitters are searched in sibling order and the first balloon well inside the screen is
    // tapped. With the 1080 pixel height of these cases, a balloon at y 150 or 950 is passed over
    // and one at 500 is taken; when none is in the band, nothing is tapped.
    for (const auto& emitter : emitters->children())
        for (const auto& balloon : emitter->children()) {
            const glm::vec2 p = t.host_.ScreenPosOf(balloon.get());
            if (p.y > 200.0f && p.y < 900.0f) {
                t.host_.Tap(p);
                // Stepping can change the child lists being walked here, so the function must
                // return straight after it. With the test's own 0.3 seconds the picture is taken
                // about 0.4 seconds after the tap.
                t.host_.StepSeconds(0.1f);
                return;
            }
        }
}

void ShowStudy(ScreenshotTest& t) {
    // The window reads its cards from this table, so it is set before the window opens, and only
    // when the fixture has not done so already.
    if (!TableManager::Instance().GetTable<TableStudy>()) TableStudy::SetTable();
    UIStudyController::Open();
    t.host_.Tap(t.host_.ScreenPosOf(t.Window("UIStudy/BtnNext")));
}

void ShowRateUs(ScreenshotTest& t) {
    UIMainController::Open();
    UIRateUsController::Open("market://details?id=kidsgame",
                             engine::BuiltinResources::Load<engine::Sprite>("AppIcon"), {});
    // Four stars lit, as after a good rating, without sending anyone to the store.
    engine::GameObject* full = t.Window("UIRateUs/StarGroup/StarGroupFull");
    // Indexes 0 to 3 are switched on and any from 4 up are switched off, whatever state the window
    // opened with.
    for (int i = 0; i < full->childCount(); ++i) full->GetChild(i)->SetActive(i <= 3);
}

void ShowGuide(ScreenshotTest& t) {
    UIMainController::Open();
    if (!TableManager::Instance().GetTable<TableGameGuide>()) TableGameGuide::SetTable();
    // The guide system is local and is gone when this function returns, before the test's last
    // steps. The picture therefore shows what GuideShow left in the scene.
    GuideSystem guides;
    guides.OnGameResReady();
    guides.GuideShow(t.Window("UIMain/BtnStart"), 1, {}, {0.0f, 0.0f});
    t.host_.StepSeconds(2.1f);
}

void ShowRewardFly(ScreenshotTest& t) {
    UIMainController::Open();
    // Seeded after the main window has opened, so that random numbers used by that window do not
    // shift the ones the animation gets.
    engine::Random::Seed(3);
    // An empty string is the result expected of a command that worked; otherwise the text appears
    // in the failure. A failed ASSERT leaves only this function, and the test body still goes on
    // to take its picture.
    ASSERT_EQ(WindowCommands::Open("UIAnimation", {"3"}), "");
    // Together with the 0.3 seconds in the test body, the animation is caught about 0.65 seconds
    // in.
    t.host_.StepSeconds(0.35f);
}

TEST_P(ScreenshotTest, SavesAPictureOfTheWindow) {
    // The resize comes before show, so the windows open at the final size instead of being laid
    // out again afterwards.
    if (GetParam().width != 1920 || GetParam().height != 1080)
        host_.SetScreenSize(GetParam().width, GetParam().height);
    GetParam().show(*this);
    host_.StepSeconds(0.3f);

    const std::filesystem::path dir = std::filesystem::path(KIDS_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / GetParam().file).string();
    // Fatal on failure, because reading the file back makes sense only once it has been written.
    ASSERT_TRUE(SaveCheckedScreenshot(file, GetParam().width, GetParam().height));
    const engine::RgbaImage back = engine::ReadPng(file);
    EXPECT_EQ(back.width, GetParam().width);
    EXPECT_EQ(back.height, GetParam().height);
}

// The height stays at 1080 and the width sets the shape: 1440 gives 4:3 and 2520 gives 21:9. File
// names must differ, or one case overwrites the picture of another.
INSTANTIATE_TEST_SUITE_P(
    Windows, ScreenshotTest,
    ::testing::Values(
        ShotCase{"UIMain.png", 1920, 1080, [](ScreenshotTest&) { UIMainController::Open(); }},
        ShotCase{"UIMain_4x3.png", 1440, 1080, [](ScreenshotTest&) { UIMainController::Open(); }},
        ShotCase{"UIMain_21x9.png", 2520, 1080, [](ScreenshotTest&) { UIMainController::Open(); }},
        ShotCase{"UISetting.png", 1920, 1080,
                 [](ScreenshotTest&) {
                     UIMainController::Open();
                     UISettingController::Open();
                 }},
        ShotCase{"UISetting_parents.png", 1920, 1080,
                 [](ScreenshotTest& t) {
                     UIMainController::Open();
                     UISettingController::Open();
                     t.host_.Step();
                     builtgame::PassAdultGate(t.host_, "UISetting/ParentGate");
                 }},
        ShotCase{"UIMsgProtection.png", 1920, 1080,
                 [](ScreenshotTest&) { UIMsgProtectionController::Open(); }},
        ShotCase{"UIUserAgreement.png", 1920, 1080,
                 [](ScreenshotTest&) {
                     UIMsgProtectionController::Open();
                     UIUserAgreementController::Open();
                 }},
        ShotCase{"UIPrivacyPolicy.png", 1920, 1080,
                 [](ScreenshotTest&) {
                     UIMainController::Open();
                     UISettingController::Open();
                     UIPrivacyPolicyController::Open();
                 }},
        // The loading window's own copy step needs the download module, which this fixture
        // leaves out: show its template as the first frame of a first run draws it.
        ShotCase{"UILoading.png", 1920, 1080,
                 [](ScreenshotTest& t) {
                     auto tpl =
                         engine::BuiltinResources::Load<engine::Template>(UILoadingController::TemplatePath);
                     ASSERT_TRUE(tpl);
                     tpl->Instantiate(t.Window(""));
                 }},
        ShotCase{"UIExit.png", 1920, 1080,
                 [](ScreenshotTest&) {
                     UIMainController::Open();
                     UIExitController::Open();
                 }},
        ShotCase{"UIMsgBox.png", 1920, 1080,
                 [](ScreenshotTest&) {
                     UIMainController::Open();
                     UIMsgBoxController::Open("网络好像断开了，请检查后再试一次。", "重试", true);
                 }},
        ShotCase{"UIWaiting.png", 1920, 1080,
                 [](ScreenshotTest&) {
                     UIMainController::Open();
                     UIWaitingController::Popup(5.0f);
                 }},
        ShotCase{"TextHint.png", 1920, 1080,
                 [](ScreenshotTest&) {
                     UIMainController::Open();
                     CommonTools::ShowTextHint("真棒！");
                 }},
        ShotCase{"UIFlyBalloon.png", 1920, 1080, [](ScreenshotTest& f) { ShowBalloons(f, false); }},
        ShotCase{"UIFlyBalloon_pop.png", 1920, 1080, [](ScreenshotTest& f) { ShowBalloons(f, true); }},
        ShotCase{"UIStudy.png", 1920, 1080, ShowStudy}, ShotCase{"UIStudy_4x3.png", 1440, 1080, ShowStudy},
        ShotCase{"UIRateUs.png", 1920, 1080, ShowRateUs},
        ShotCase{"UIRateUs_4x3.png", 1440, 1080, ShowRateUs},
        ShotCase{"UIGameGuide.png", 1920, 1080, ShowGuide},
        ShotCase{"UIGameGuide_4x3.png", 1440, 1080, ShowGuide},
        ShotCase{"UIAnimation.png", 1920, 1080, ShowRewardFly},
        ShotCase{"UIAnimation_4x3.png", 1440, 1080, ShowRewardFly}),
    [](const auto& info) {
        // GoogleTest wants unique test names without dots, and advises against underscores.
        // "UIMain_4x3.png" is cut at the first dot and becomes "UIMain4x3", so two files that
        // differ only in underscores or extension would clash.
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        std::erase(name, '_');
        return name;
    });

}  // namespace
