/*
 * Prepares the study table, the storage module and the captured addresses for window tests.
 */
#include "WindowsFixture.h"

#include "data/StorageCommonData.h"
#include "data/StorageGuideData.h"
#include "data/StoragePlayData.h"
#include "data/TableManager.h"
#include "data/TableStudy.h"
#include "engine/core/Application.h"
#include "engine/core/Prefs.h"
#include "guide/CachedGuideData.h"
#include "guide/GuideSystem.h"
#include "host/GameHost.h"

WindowsFixture::WindowsFixture() {
    TableStudy::SetTable();
    Restart();
    engine::Application::SetOpenUrlHandler([this](const std::string& url) { openedUrls_.push_back(url); });
}

WindowsFixture::~WindowsFixture() {
    // The handler holds this fixture's address, so it is removed before openedUrls_ is destroyed.
    engine::Application::SetOpenUrlHandler({});
}

void WindowsFixture::Restart() {
    // On the constructor's call storage_ is still null and there is nothing to remove. Later calls
    // take the old module out before its successor is added.
    if (storage_) GameHost::Instance().RemoveModule<StorageManager>();
    storage_ = GameHost::Instance().AddModule(std::make_shared<StorageManager>());
    storage_->Init({std::make_shared<StoragePlayData>(), std::make_shared<StorageCommonData>(),
                    std::make_shared<StorageGuideData>()});
}

std::string WindowsFixture::Stored() const {
    // The fallback tells a key that was never stored from one holding an empty string.
    return engine::Prefs::GetString(StorageManager::storageKey, "<none>");
}
