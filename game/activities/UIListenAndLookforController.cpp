/*
 * Plays a listening game in rounds: a title names an animal kind and the child taps its picture in
 * a grid. SetElement starts each round by taking the one drawn ahead or drawing a new one, then
 * fills the grid and speaks the instruction. Taps arrive in OnAnswer, which either reports a wrong
 * move or counts the round down and schedules the next SetElement. _keyTable and _listTableAnimal
 * describe the current round and are shared by the answers, the speech and the coach's hint.
 */
#include "activities/UIListenAndLookforController.h"

#include <optional>
#include <string>
#include <utility>

#include "activities/ActivityFinish.h"
#include "activities/ActivityGrid.h"
#include "audio/AudioManager.h"
#include "data/DataManager.h"
#include "data/E_Animal.h"
#include "host/GameHost.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/WeakCall.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/UIManager.h"
#include "util/myHelp.h"
#include "data/Strings.h"

// One drawn round: the row to find and the rows to show, in the order the grid gets them.
struct UIListenAndLookforController::Round {
    std::shared_ptr<const TableAnimal> key;
    std::vector<std::shared_ptr<const TableAnimal>> six;
};

namespace {

// The round drawn ahead, until the window opens with it or its holder lets it go.
std::weak_ptr<const void>& PendingRound() {
    // A weak pointer, so the caller's handle alone keeps the round alive. It points to void
    // because Round is a private type that this free function can't name.
    static std::weak_ptr<const void> round;
    return round;
}

}  // namespace

std::shared_ptr<const void> UIListenAndLookforController::DrawRoundAhead(std::vector<std::string>& pictures) {
    auto round = std::make_shared<Round>();
    // The draw hands back the row to find through its argument; if that stays null there is no
    // round, and `pictures` is left as it was.
    round->six = DataManager::Instance().GetSixAnimalRandom(round->key);
    if (!round->key) return nullptr;
    for (const auto& row : round->six) pictures.push_back(PictureOf(*row));
    // A later draw replaces an earlier one that no window has taken yet.
    PendingRound() = round;
    return round;
}

std::string UIListenAndLookforController::PictureOf(const TableAnimal& row) {
    return "UI/Pic/Animal/" + std::string(E_AnimalName(static_cast<E_Animal>(row.AnimalType))) + "/" + row.Res2D;
}

void UIListenAndLookforController::Open() {
    UIManager::Instance().OpenWindow("UIListenAndLookfor", UIWindowType::Normal, UIWindowLayer::None);
}

void UIListenAndLookforController::PrivateAwake() {
    _GridObj = FindObj("GridObj");
    _ObjElement = FindObj("Prefabs/ObjElement");
    _ElementName = FindObj<engine::Text>("Title/TitleContent/ElementName");
    if (!_GridObj || !_ObjElement || !_ElementName)
        engine::Log::Error(
            "UIListenAndLookfor: the template lacks GridObj, Prefabs/ObjElement or "
            "Title/TitleContent/ElementName (with a Text)");
    _BtnGo = ActivityFinish::BindGo(*this);
    // The title takes a tap of its own: a child who can't read hears it again.
    if (engine::GameObject* title = FindObj("Title")) {
        // The title's image has to receive raycasts, or the button added to it would get no taps.
        if (auto* panel = title->GetComponent<engine::Image>()) panel->raycastTarget = true;
        title->AddComponent<engine::Button>()->onClick.AddListener(
            engine::WeakCall(this, &UIListenAndLookforController::SayInstruction));
    }
}

void UIListenAndLookforController::OnOpenWindow(const UIWindowArgs&) {
    // The coach begins first because SetElement already speaks through it.
    _coach.Begin(*this, kRounds, {});
    SetElement();
}

void UIListenAndLookforController::Update() {
    // No hints once the last round is won or while another window covers this one.
    const bool paused = _count <= 0 || UIManager::Instance().HasWindowAbove(*this);
    _coach.Tick(paused, [this]() -> std::optional<ActivityCoach::Hint> {
        engine::GameObject* picture = KeyPicture();
        if (!picture) return std::nullopt;
        return ActivityCoach::Hint{picture, picture};
    });
}

engine::GameObject* UIListenAndLookforController::KeyPicture() const {
    // Grid positions stand for list positions only when the counts agree. If one of six clones
    // failed, the five children could be shifted against the rows, so no picture is returned
    // rather than a wrong one.
    if (!_keyTable || !_GridObj || _GridObj->childCount() != static_cast<int>(_listTableAnimal.size()))
        return nullptr;
    for (std::size_t i = 0; i < _listTableAnimal.size(); ++i)
        if (_listTableAnimal[i]->ID == _keyTable->ID) {
            engine::GameObject* picture = _GridObj->GetChild(static_cast<int>(i));
            return picture && picture->activeInHierarchy() ? picture : nullptr;
        }
    return nullptr;
}

// The ask text on screen may be translated, so it is turned back into its key; the kind's name is
// used untranslated, unlike in the written title.
void UIListenAndLookforController::SpeakTitle() {
    if (!_keyTable) return;
    // Spoken by the default language's texts, the names of the clips of every language.
    _coach.Instruct(Strings::Instance().KeyOf(ActivityCoach::TextOf(*this, "Title/TitleContent/Ask")) +
                    DataManager::Instance().GetAnimalNameByType(_keyTable->AnimalType));
}

void UIListenAndLookforController::SayInstruction() {
    _coach.SayInstruction();
}

void UIListenAndLookforController::SetElement() {
    // At once, so the grid lays out only the new pictures.
    myHelp::ClearChildsImmediate(_GridObj.Get());
    // The exchange empties the slot, so a round drawn ahead is used at most once and later rounds
    // draw their own. The lock gives null if the holder has let go. The cast back is valid because
    // DrawRoundAhead stores nothing but a Round there.
    if (const auto ahead = std::static_pointer_cast<const Round>(std::exchange(PendingRound(), {}).lock())) {
        _keyTable = ahead->key;
        _listTableAnimal = ahead->six;
    } else {
        _listTableAnimal = DataManager::Instance().GetSixAnimalRandom(_keyTable);
    }
    if (!_keyTable) {
        engine::Log::Error("UIListenAndLookfor: no animal to look for (is TableAnimal loaded?)");
        return;
    }
    if (_ElementName) _ElementName->text = Strings::Instance().Text(DataManager::Instance().GetAnimalNameByType(_keyTable->AnimalType));
    for (const auto& row : _listTableAnimal) CreateItem(row);
    SpeakTitle();
}

void UIListenAndLookforController::CreateItem(const std::shared_ptr<const TableAnimal>& row) {
    engine::GameObject* clone = myHelp::CloneAndSetParent(_ObjElement.Get(), _GridObj.Get());
    if (!clone) return;
    // The listener holds its own share of the row, so the row stays valid even after
    // _listTableAnimal is replaced by the next round.
    if (auto* button = clone->GetComponent<engine::Button>())
        // The picture's own button: it goes with the picture, inside this window.
        button->onClick.AddListener([this, row, clone] { OnAnswer(*row, *clone); });
    else
        engine::Log::Error("UIListenAndLookfor: the picture template has no Button");
    ActivityGrid::SetChildSprite(clone, "Element", PictureOf(*row));
}

void UIListenAndLookforController::OnAnswer(const TableAnimal& row, engine::GameObject& picture) {
    if (!_keyTable) return;
    // Rows are compared by ID, not by pointer; a wrong tap leaves the count and the picture's
    // listener untouched, so the child can go on trying.
    if (row.ID != _keyTable->ID) {
        _coach.WrongMove(&picture);
        return;
    }

    // One answer per picture: a second tap on it finds no listener.
    if (auto* button = picture.GetComponent<engine::Button>()) button->onClick.RemoveAllListeners();
    if (engine::GameObject* element = picture.Find("Element"))
        if (auto* animation = element->GetComponent<engine::Animation>()) animation->Play();
    AudioManager::Instance().PlaySound("Music_ui_fly_zimu");
    _coach.Say(std::string(kRightAnswer) + DataManager::Instance().GetAnimalNameByType(row.AnimalType));
    _coach.RightMove();
    // _count holds the rounds still to win: the first right answer takes it from 5 to 4 and
    // reports stage 1, the fifth takes it to 0 and reports stage 5.
    --_count;
    _coach.StageDone(kRounds - _count);

    if (_count <= 0) {
        OnFinish();
        return;
    }
    // The delay lets the animation be seen before the grid is cleared. Until then the old key
    // stays in force: the answered picture is silent, while the others still count as wrong.
    GameHost::Instance().WaitForTime(
        this, [this] { SetElement(); }, kNextRoundDelay);
}

void UIListenAndLookforController::OnFinish() {
    ActivityFinish::Run(this);
}

void UIListenAndLookforController::BtnGo_Click(engine::Ref<engine::GameObject>) {
    ActivityFinish::OpenNext();
}
