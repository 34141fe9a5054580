/*
 * Shows one row of a picture table at a time, with buttons to step back, step on and hear the row.
 * Opening the window fetches the table, and both step buttons change _nowIndex and then go through
 * SetSingle, which brings the index into range and loads the picture. Opening does not reset the
 * index, so a window object opened again resumes at its last card.
 */
#include "activities/UIStudyController.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "resources/ResourcesManager.h"
#include "ui/UIManager.h"
#include "update/VersionManager.h"

void UIStudyController::Open() {
    UIManager::Instance().OpenWindow("UIStudy", UIWindowType::Normal, UIWindowLayer::None);
}

void UIStudyController::PrivateAwake() {
    ImageMain = FindObj<engine::Image>("ImageMain");
    BindEvent("BtnLast", nullptr, [this](engine::Ref<engine::GameObject> obj) { BtnLast_Click(obj); });
    BindEvent("BtnNext", nullptr, [this](engine::Ref<engine::GameObject> obj) { BtnNext_Click(obj); });
    BindEvent("BtnRead", nullptr, [this](engine::Ref<engine::GameObject> obj) { BtnRead_Click(obj); });
}

void UIStudyController::OnOpenWindow(const UIWindowArgs&) {
    _listTableStudy = TableManager::Instance().GetTable<TableStudy>();
    SetSingle();
}

const TableStudy* UIStudyController::Current() const {
    if (!_listTableStudy || _listTableStudy->empty()) return nullptr;
    return (*_listTableStudy)[static_cast<std::size_t>(_nowIndex)].get();
}

void UIStudyController::SetSingle() {
    // An empty or missing table has no card to show; the window stays with its buttons.
    if (!_listTableStudy || _listTableStudy->empty()) {
        engine::Log::Error("UIStudy: the table TableStudy has no rows");
        return;
    }
    // The index may come from an earlier opening with a longer table: with 5 rows, an index of 7
    // becomes 4. Current() has no range check of its own and relies on this.
    _nowIndex = std::clamp(_nowIndex, 0, static_cast<int>(_listTableStudy->size()) - 1);
    const std::string path = std::string(PicFolder) + "/" + Current()->Name;
    auto sprite = ResourcesManager::Instance().LoadResource<engine::Sprite>(path);
    // A blank card rather than the previous picture under the new card's name.
    if (!sprite) engine::Log::Error("UIStudy: no picture at ", path);
    if (ImageMain) ImageMain->sprite = std::move(sprite);
}

void UIStudyController::BtnLast_Click(engine::Ref<engine::GameObject>) {
    if (_nowIndex > 0) _nowIndex -= 1;
    SetSingle();
}

void UIStudyController::BtnNext_Click(engine::Ref<engine::GameObject>) {
    // The size is cast to int before the subtraction, so an empty table gives -1 and the index
    // stays put; unsigned arithmetic would wrap to a huge value.
    if (_listTableStudy && _nowIndex < static_cast<int>(_listTableStudy->size()) - 1) _nowIndex += 1;
    SetSingle();
}

void UIStudyController::BtnRead_Click(engine::Ref<engine::GameObject>) {
    const TableStudy* row = Current();
    if (!row) return;
    // Asking for a bundle the version file does not know would log a missing bundle per tap.
    const std::string voice = std::string(VoiceFolder) + "/" + row->Name;
    // The order matters, since && skips the load when the bundle is unknown. A known bundle
    // without this clip also falls through to the row's own Sound.
    if (!VersionManager::Instance().GetAssetBundleInfo(VoiceBundle).AssetBundleName.empty() &&
        ResourcesManager::Instance().LoadResource<engine::AudioClip>("Audio/" + voice)) {
        AudioManager::Instance().PlaySound(voice);
        return;
    }
    if (!row->Sound.empty()) AudioManager::Instance().PlaySound(row->Sound);
}
