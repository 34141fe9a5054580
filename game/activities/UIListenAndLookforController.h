// UIListenAndLookforController: the listen-and-look-for activity "UIListenAndLookfor". The title
// names an animal kind; the child taps its picture among six of six different kinds. A right tap
// plays the picture's animation and a sound, and half a second later a new round replaces the
// grid. Five right taps, then the balloon reward. Each round speaks "找一找" and the kind, and so does
// a tap on the title or its speaker; a right tap says "对了，是" and the kind after its sound; a
// wrong picture wobbles and the try-again sound plays.
//
//   UIListenAndLookforController::Open();   // the rotation opens "UIListenAndLookfor" by name too
//
// For the autoplay: _keyTable is the row to find, _listTableAnimal the six shown, in grid order.
//
//   auto round = UIListenAndLookforController::DrawRoundAhead(pictures);   // before it opens
//
// The first round can be drawn before the window opens, so that its six pictures are decoded
// ahead; the window opens with it while `round` is held, and draws its own once it is let go.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "activities/ActivityCoach.h"
#include "data/TableAnimal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "ui/UIWindow.h"

class UIListenAndLookforController : public UIWindow {
public:
    static constexpr int kRounds = 5;
    static constexpr float kNextRoundDelay = 0.5f;
    // Said before the kind after a right tap.
    static constexpr const char* kRightAnswer = "对了，是";

    static void Open();
    // Draws the round the window will open with and adds its six pictures' resource paths to
    // `pictures`; the window takes it while the returned handle lives. Null without a round.
    static std::shared_ptr<const void> DrawRoundAhead(std::vector<std::string>& pictures);

    void PrivateAwake() override;
    void Update() override;

    void SetElement();
    void CreateItem(const std::shared_ptr<const TableAnimal>& row);
    // The picture of the row to find once the grid shows the round (its pictures stand in the
    // order of _listTableAnimal); null before.
    engine::GameObject* KeyPicture() const;
    // The round's instruction, "找一找" and the kind to find, spoken.
    void SpeakTitle();
    // Speaks the round's instruction again.
    void SayInstruction();
    void OnFinish();
    void BtnGo_Click(engine::Ref<engine::GameObject> obj);

    engine::Ref<engine::GameObject> _GridObj;
    engine::Ref<engine::GameObject> _ObjElement;
    engine::Ref<engine::Text> _ElementName;
    engine::Ref<engine::GameObject> _BtnGo;
    std::vector<std::shared_ptr<const TableAnimal>> _listTableAnimal;
    std::shared_ptr<const TableAnimal> _keyTable;
    int _count = kRounds;
    ActivityCoach _coach;

protected:
    void OnOpenWindow(const UIWindowArgs& objs) override;

private:
    struct Round;
    // The resource path of a row's picture.
    static std::string PictureOf(const TableAnimal& row);
    void OnAnswer(const TableAnimal& row, engine::GameObject& picture);
};
