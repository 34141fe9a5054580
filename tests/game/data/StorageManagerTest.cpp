/*
 * Checks how records travel between the preferences text and the storage manager. A typical test
 * puts JSON under the storage key, calls Init with new records, which lays the stored members over
 * their defaults, and then reads the records and counts the warnings. Tests of writing change a
 * value through a setter, step one frame and compare the whole text. The setters leave the write
 * to the next frame, while SaveToLocal writes at once.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "DriverFixture.h"
#include "data/StorageCommonData.h"
#include "data/StorageGuideData.h"
#include "data/StorageLanguage.h"
#include "data/StorageManager.h"
#include "data/StorageParentData.h"
#include "data/StorageProgressData.h"
#include "data/StoragePlayData.h"
#include "engine/core/Prefs.h"
#include "host/GameHost.h"

namespace {

// Compared character by character, so the order of the records, the order of their members and the
// form of the numbers (1.0, not 1) all count. A new member in either record changes this text.
const std::string kDefaults =
    R"({"StoragePlayData":{"_gameStep":0,"_musicState":true,"_soundState":true,"_musicVolume":1.0,)"
    R"("_soundVolume":1.0},"StorageCommonData":{"_isRateUs":false}})";

class StorageManagerTest : public DriverFixture {
protected:
    StorageManagerTest() {
        // The preferences are opened in the host's own data folder before the manager is added, so
        // a test works on that file.
        engine::Prefs::Open((host_.dataDir() / "prefs.json").string());
        storage_ = GameHost::Instance().AddModule(std::make_shared<StorageManager>());
    }

    // What the loading window does: the two records, in this order, then the load.
    void Init() {
        storage_->Init({std::make_shared<StoragePlayData>(), std::make_shared<StorageCommonData>()});
    }
    std::shared_ptr<StoragePlayData> Play() { return storage_->GetStorage<StoragePlayData>(); }
    std::string Stored() { return engine::Prefs::GetString(StorageManager::storageKey, "<none>"); }

    std::shared_ptr<StorageManager> storage_;
};

TEST_F(StorageManagerTest, InstanceIsTheDriversModule) {
    EXPECT_EQ(StorageManager::Instance(), storage_.get());
}

TEST_F(StorageManagerTest, DefaultsAreSavedInTheStoredForm) {
    Init();
    EXPECT_TRUE(host_.logs().Contains("No local storage data can read! "));
    // Init reads but does not write, so the defaults reach the preferences only through this call,
    // with no frame in between.
    storage_->SaveToLocal();
    EXPECT_EQ(Stored(), kDefaults);
}

TEST_F(StorageManagerTest, StoredMembersFillRecordsAndTheRestKeepDefaults) {
    // A null or missing member keeps its default silently, while one of the wrong type keeps it
    // with one warning: "loud" and 1.5 give two, and the sound volume of 0.25 beside them still
    // loads. Numbers out of range are moved to the nearest limit without a warning, so 1.7 becomes
    // 1 and -0.2 becomes 0. Text that is not JSON, or is only null, gives one warning and all
    // defaults.
    const struct {
        const char* stored;
        float music;
        float sound;
        bool rateUs;
        int warnings;
    } cases[] = {
        {R"({"StoragePlayData":{"_musicVolume":0.5}})", 0.5f, 1.0f, false, 0},
        {R"({"StoragePlayData":{"_soundVolume":null},"StorageCommonData":null})", 1.0f, 1.0f, false, 0},
        {R"({"Removed":{"x":1},"StorageCommonData":{"_isRateUs":true,"_later":3}})", 1.0f, 1.0f, true, 0},
        {R"({"StoragePlayData":{"_musicVolume":"loud","_soundVolume":0.25,"_gameStep":1.5}})", 1.0f, 0.25f,
         false, 2},
        {R"({"StoragePlayData":{"_musicVolume":1.7,"_soundVolume":-0.2}})", 1.0f, 0.0f, false, 0},
        {R"({"StoragePlayData":[1,2],"StorageCommonData":{"_isRateUs":1}})", 1.0f, 1.0f, false, 2},
        {R"(not json at all)", 1.0f, 1.0f, false, 1},
        {R"(null)", 1.0f, 1.0f, false, 1},
    };
    for (const auto& c : cases) {
        host_.logs().Clear();
        engine::Prefs::SetString(StorageManager::storageKey, c.stored);
        // Init gets new records each time, so no value is carried over from the case before.
        Init();
        EXPECT_EQ(Play()->MusicVolume(), c.music) << c.stored;
        EXPECT_EQ(Play()->SoundVolume(), c.sound) << c.stored;
        EXPECT_EQ(storage_->GetStorage<StorageCommonData>()->IsRateUs(), c.rateUs) << c.stored;
        EXPECT_EQ(Play()->GameStep(), 0) << c.stored;
        EXPECT_EQ(host_.logs().Count(engine::LogLevel::Warning), c.warnings) << c.stored;
        EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error), 0) << c.stored;
    }
}

TEST_F(StorageManagerTest, GuideListsLoadWholeOrNotAtAll) {
    // One bad element rejects its whole list: [1,"2"] gives an empty list, not [1]. 4294967296 is
    // two to the 32nd, too large for a 32-bit int, and is refused rather than cut down to 0. Null
    // counts as absent and gives no warning.
    const struct {
        const char* stored;
        std::vector<int> guides;
        int warnings;
    } cases[] = {
        {R"({"StorageGuideData":{"_listGuideId":[1,2],"_listBigStepId":[10]}})", {1, 2}, 0},
        {R"({"StorageGuideData":{"_listGuideId":[1,"2"]}})", {}, 1},
        {R"({"StorageGuideData":{"_listGuideId":[1,4294967296]}})", {}, 1},
        {R"({"StorageGuideData":{"_listGuideId":3}})", {}, 1},
        {R"({"StorageGuideData":{"_listGuideId":null}})", {}, 0},
    };
    for (const auto& c : cases) {
        host_.logs().Clear();
        engine::Prefs::SetString(StorageManager::storageKey, c.stored);
        storage_->Init({std::make_shared<StorageGuideData>()});
        EXPECT_EQ(storage_->GetStorage<StorageGuideData>()->ListGuideId(), c.guides) << c.stored;
        EXPECT_EQ(host_.logs().Count(engine::LogLevel::Warning), c.warnings) << c.stored;
    }
    // The first argument is the list of big steps and the second the guides, the same order as in
    // the stored text.
    storage_->GetStorage<StorageGuideData>()->SetLists({20}, {3, 4});
    host_.Step();
    EXPECT_EQ(Stored(), R"({"StorageGuideData":{"_listBigStepId":[20],"_listGuideId":[3,4]}})");
}

TEST_F(StorageManagerTest, TheParentsLanguageIsKeptAndAnOldFileKeepsChinese) {
    // An absent record and a null both give "zh" silently. An unknown language or a number gives
    // "zh" too, but with a warning.
    const struct {
        const char* stored;
        const char* language;
        int warnings;
    } cases[] = {
        {R"({"StoragePlayData":{"_gameStep":2}})", "zh", 0},
        {R"({"StorageLanguage":{"_language":"en"}})", "en", 0},
        {R"({"StorageLanguage":{"_language":"fr"}})", "zh", 1},
        {R"({"StorageLanguage":{"_language":7}})", "zh", 1},
        {R"({"StorageLanguage":{"_language":null}})", "zh", 0},
    };
    for (const auto& c : cases) {
        host_.logs().Clear();
        engine::Prefs::SetString(StorageManager::storageKey, c.stored);
        storage_->Init({std::make_shared<StorageLanguage>()});
        EXPECT_EQ(storage_->GetStorage<StorageLanguage>()->Language(), c.language) << c.stored;
        EXPECT_EQ(host_.logs().Count(engine::LogLevel::Warning), c.warnings) << c.stored;
    }
    // The last case left the language at "zh", so this is a real change. The text then holds this
    // record alone, because Init was given no other.
    storage_->GetStorage<StorageLanguage>()->SetLanguage("en");
    host_.Step();
    EXPECT_EQ(Stored(), R"({"StorageLanguage":{"_language":"en"}})");
}

// A file written before the parents' choices and the progress had records of their own.
TEST_F(StorageManagerTest, AnOldFileLoadsAsBeforeWithTheNewRecordsAtTheirDefaults) {
    engine::Prefs::SetString(StorageManager::storageKey,
                             R"({"StoragePlayData":{"_gameStep":4,"_musicVolume":0.5},"StorageCommonData":{"_isRateUs":true}})");
    storage_->Init({std::make_shared<StoragePlayData>(), std::make_shared<StorageCommonData>(),
                    std::make_shared<StorageParentData>(), std::make_shared<StorageProgressData>()});
    EXPECT_EQ(Play()->GameStep(), 4);
    EXPECT_FLOAT_EQ(Play()->MusicVolume(), 0.5f);
    EXPECT_TRUE(storage_->GetStorage<StorageCommonData>()->IsRateUs());
    auto parent = storage_->GetStorage<StorageParentData>();
    EXPECT_TRUE(parent->MusicOn() && parent->SoundOn() && parent->VoiceOn());
    EXPECT_FLOAT_EQ(parent->VoiceVolume(), 1.0f);
    EXPECT_EQ(parent->DailyMinutes(), 0);
    auto progress = storage_->GetStorage<StorageProgressData>();
    // Asking for an activity that was never stored gives zero counts, not a failure.
    EXPECT_EQ(progress->Of("UIDuck").started, 0);
    EXPECT_TRUE(progress->Days().empty());
    // Records absent from the old text are normal and must not warn.
    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Warning), 0);
}

TEST_F(StorageManagerTest, ProgressAndParentsChoicesKeepWhatIsWellFormed) {
    // Each entry is judged for itself. A negative count or time, a text in place of a number and
    // an activity that is not an object all read as 0. A daily limit of 20 is accepted, but 25 is
    // not and falls back to 0, which is also the default.
    const struct {
        const char* stored;
        int duckStarted;
        int duckStages;
        float secondsOnDay;
        int limit;
    } cases[] = {
        {R"({"StorageProgressData":{"_activities":{"UIDuck":{"started":3,"finished":2,"stages":7}},"_days":{"2027-01-02":90.5}},"StorageParentData":{"_dailyMinutes":20}})",
         3, 7, 90.5f, 20},
        {R"({"StorageProgressData":{"_activities":{"UIDuck":5},"_days":{"2027-01-02":"long"}},"StorageParentData":{"_dailyMinutes":25}})",
         0, 0, 0.0f, 0},
        {R"({"StorageProgressData":{"_activities":{"UIDuck":{"started":-1,"stages":"x"}},"_days":{"2027-01-02":-3}}})",
         0, 0, 0.0f, 0},
        {R"({"StorageProgressData":{"_activities":[1],"_days":null}})", 0, 0, 0.0f, 0},
    };
    for (const auto& c : cases) {
        engine::Prefs::SetString(StorageManager::storageKey, c.stored);
        storage_->Init({std::make_shared<StorageParentData>(), std::make_shared<StorageProgressData>()});
        auto progress = storage_->GetStorage<StorageProgressData>();
        EXPECT_EQ(progress->Of("UIDuck").started, c.duckStarted) << c.stored;
        EXPECT_EQ(progress->Of("UIDuck").stages, c.duckStages) << c.stored;
        EXPECT_FLOAT_EQ(progress->SecondsOn("2027-01-02"), c.secondsOnDay) << c.stored;
        EXPECT_EQ(storage_->GetStorage<StorageParentData>()->DailyMinutes(), c.limit) << c.stored;
    }
}

TEST_F(StorageManagerTest, PlayTimeKeepsTheLastThirtyDays) {
    storage_->Init({std::make_shared<StorageProgressData>()});
    auto progress = storage_->GetStorage<StorageProgressData>();
    for (int day = 1; day <= 31; ++day) {
        char date[16];
        // Ten characters and the terminator fit in the 16 bytes, and %02d gives the zero-padded
        // form in which days are stored.
        std::snprintf(date, sizeof date, "2027-01-%02d", day);
        progress->AddSeconds(date, 60.0f);
    }
    // 31 days went in, so exactly one had to be dropped.
    EXPECT_EQ(progress->Days().size(), 30u);
    EXPECT_FLOAT_EQ(progress->SecondsOn("2027-01-01"), 0.0f) << "the oldest day is dropped";
    EXPECT_FLOAT_EQ(progress->SecondsOn("2027-01-31"), 60.0f);
}

TEST_F(StorageManagerTest, UnreadableTextIsReplacedByTheNextSave) {
    // The closing brace is missing, so nothing of this text can be used. The records start from
    // their defaults, and the next save replaces the text as a whole.
    engine::Prefs::SetString(StorageManager::storageKey, R"({"StoragePlayData":{"Removed":1},"Old":true)");
    Init();
    Play()->SetSoundVolume(0.3f);
    host_.Step();
    // The float 0.3f is written as 0.3, not with the extra digits it would have as a double.
    EXPECT_EQ(Stored(),
              R"({"StoragePlayData":{"_gameStep":0,"_musicState":true,"_soundState":true,"_musicVolume":1.0,)"
              R"("_soundVolume":0.3},"StorageCommonData":{"_isRateUs":false}})");
}

TEST_F(StorageManagerTest, ExtraStoredMembersAreDroppedAtTheNextSave) {
    engine::Prefs::SetString(StorageManager::storageKey,
                             R"({"Removed":{"x":1},"StoragePlayData":{"_extra":2}})");
    Init();
    // The step is already 0, yet calling the setter still leads to a write on the next frame, and
    // that write holds only the members the records know.
    Play()->SetGameStep(0);
    host_.Step();
    EXPECT_EQ(Stored(), kDefaults);
}

TEST_F(StorageManagerTest, ManySettersInOneFrameGiveOneWriteOnTheNextFrame) {
    Init();
    Play()->SetMusicVolume(0.5f);
    Play()->SetMusicVolume(0.5f);
    storage_->GetStorage<StorageCommonData>()->SetIsRateUs(true);
    // Three setters on two records have run and nothing is stored yet; the one write comes with
    // the next frame.
    EXPECT_EQ(Stored(), "<none>");
    host_.Step();
    EXPECT_NE(Stored().find(R"("_musicVolume":0.5)"), std::string::npos);
    EXPECT_NE(Stored().find(R"("_isRateUs":true)"), std::string::npos);
    // Nothing changed since: the next frames write nothing.
    engine::Prefs::DeleteKey(StorageManager::storageKey);
    host_.Step(3);
    EXPECT_EQ(Stored(), "<none>");
}

TEST_F(StorageManagerTest, SecondRecordOfAClassIsIgnored) {
    auto first = std::make_shared<StoragePlayData>();
    storage_->Init({first, std::make_shared<StoragePlayData>(), std::make_shared<StorageCommonData>()});
    // The first record of a class stays in use, and it is the same object that was passed in. The
    // save below would not match the default text if the second were written as well.
    EXPECT_EQ(Play(), first);
    storage_->SaveToLocal();
    EXPECT_EQ(Stored(), kDefaults);
}

TEST_F(StorageManagerTest, SetVolumesStayWithinZeroAndOne) {
    Init();
    // The setters keep the same limits as loading does: 3.0 becomes 1 and -1.0 becomes 0.
    Play()->SetMusicVolume(3.0f);
    Play()->SetSoundVolume(-1.0f);
    EXPECT_EQ(Play()->MusicVolume(), 1.0f);
    EXPECT_EQ(Play()->SoundVolume(), 0.0f);
}

}  // namespace
