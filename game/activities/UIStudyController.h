// UIStudyController: the study cards "UIStudy", a picture browser over the rows of "TableStudy":
// "ImageMain" shows one card, "BtnLast" and "BtnNext" step through the table (stopping at both
// ends, where the same card is shown again) and "BtnRead" says what the card shows.
//
//   UIStudyController::Open();
//
// Pictures are "UI/Pic/UIStudy/<Name>". The read button plays the card's spoken name,
// "Audio/Voice/<Name>", when the voice bundle has one, else the row's Sound.
#pragma once

#include <memory>

#include "data/TableManager.h"
#include "data/TableStudy.h"
#include "engine/core/Object.h"
#include "ui/UIWindow.h"

namespace engine {
class Image;
}

class UIStudyController : public UIWindow {
public:
    static constexpr const char* PicFolder = "UI/Pic/UIStudy";
    static constexpr const char* VoiceFolder = "Voice";
    static constexpr const char* VoiceBundle = "audio/voice.ab";

    static void Open();

    void PrivateAwake() override;

    void SetSingle();
    void BtnLast_Click(engine::Ref<engine::GameObject>);
    void BtnNext_Click(engine::Ref<engine::GameObject>);
    void BtnRead_Click(engine::Ref<engine::GameObject>);

    int NowIndex() const { return _nowIndex; }

    engine::Ref<engine::Image> ImageMain;

protected:
    void OnOpenWindow(const UIWindowArgs& objs) override;

private:
    const TableStudy* Current() const;

    int _nowIndex = 0;
    std::shared_ptr<const TableList<TableStudy>> _listTableStudy;
};
