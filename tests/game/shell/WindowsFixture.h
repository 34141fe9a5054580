// WindowsFixture: the shell fixture plus what the study cards, the rate-us prompt and the guide
// read: the study table, the player data module with its records, and a recording stand-in for
// the system's address opener.
//
//   TEST_F(WindowsFixture, Something) { UIStudyController::Open(); Tap("UIStudy/BtnNext"); }
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "BuiltGameFixture.h"
#include "data/StorageManager.h"

class WindowsFixture : public BuiltGameFixture {
protected:
    WindowsFixture();
    ~WindowsFixture() override;

    // A fresh storage module over the same stored preferences, as at the next start.
    void Restart();
    std::string Stored() const;

    std::shared_ptr<StorageManager> storage_;
    std::vector<std::string> openedUrls_;
};
