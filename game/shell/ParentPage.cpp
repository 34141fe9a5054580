/*
 * Fills the parents' panel from the stored player data and writes a newly chosen daily limit back.
 * Show runs the three drawing helpers in turn; each fetches its record anew and finds its widgets
 * by path below the given panel, so nothing is kept between calls. BindLimit only prepares the
 * taps: a tap stores the limit and redraws the limit row alone. A missing record is drawn as
 * zeros, and a missing widget is skipped.
 */
#include "shell/ParentPage.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "data/StorageManager.h"
#include "data/StorageParentData.h"
#include "data/StorageProgressData.h"
#include "data/Strings.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/ParentTexts.h"
#include "ui/UIWindow.h"
#include "util/LocalDate.h"

namespace {

constexpr int kChartDays = 7;

// Null when there is no storage manager or it returns no record, so callers test the result before
// using it.
template <typename T>
std::shared_ptr<T> Record() {
    auto* storage = StorageManager::Instance();
    return storage ? storage->GetStorage<T>() : nullptr;
}

// Zero means no limit and gets words of its own; other values are the number with the localized
// unit appended.
std::string LimitLabel(int minutes) {
    const Strings& strings = Strings::Instance();
    return minutes == 0 ? strings.Text(ParentTexts::kNoLimit)
                        : std::to_string(minutes) + strings.Text(ParentTexts::kMinutes);
}

void SetText(UIWindow& window, const std::string& path, const std::string& text) {
    if (auto* label = window.FindObj<engine::Text>(path)) label->text = text;
}

// The object names are built from kDailyChoices, so a changed choice needs an object of the same
// number in the template. Without a record the chosen value is 0.
void ShowLimit(UIWindow& window, const std::string& panel) {
    auto parent = Record<StorageParentData>();
    const int chosen = parent ? parent->DailyMinutes() : 0;
    for (int minutes : StorageParentData::kDailyChoices) {
        const std::string path = panel + "/Limit/" + std::to_string(minutes);
        SetText(window, path + "/Text", LimitLabel(minutes));
        // The chosen limit in full colour, the others faded.
        if (auto* image = window.FindObj<engine::Image>(path))
            image->color = minutes == chosen ? glm::vec4(1, 1, 1, 1) : glm::vec4(0.75f, 0.75f, 0.75f, 0.55f);
    }
}

// A picture's object name is also the key of its activity in the progress record, so renaming the
// object loses its count.
void ShowProgress(UIWindow& window, const std::string& panel) {
    auto progress = Record<StorageProgressData>();
    engine::GameObject* pictures = window.FindObj(panel + "/Progress");
    if (!pictures) return;
    for (const auto& picture : pictures->children()) {
        const int finished = progress ? progress->Of(picture->name()).finished : 0;
        SetText(window, panel + "/Progress/" + picture->name() + "/Count",
                std::to_string(finished) + Strings::Instance().Text(ParentTexts::kTimes));
    }
}

void ShowChart(UIWindow& window, const std::string& panel) {
    auto progress = Record<StorageProgressData>();
    std::array<int, kChartDays> minutes{};
    std::array<std::string, kChartDays> days;
    for (int i = 0; i < kChartDays; ++i) {
        // Oldest first: i = 0 asks for 6 days before today, i = 6 for 0 days before, which is
        // today.
        days[i] = LocalDate::DaysBefore(kChartDays - 1 - i);
        // Whole minutes only: 119 seconds count as 1, and 59 seconds as 0, which leaves that day
        // without a bar.
        minutes[i] = progress ? static_cast<int>(std::floor(progress->SecondsOn(days[i]) / 60.0f)) : 0;
    }
    // At least 1, so that a week without play does not divide by zero below.
    const int most = std::max(1, *std::max_element(minutes.begin(), minutes.end()));
    for (int i = 0; i < kChartDays; ++i) {
        const std::string day = panel + "/Chart/Day" + std::to_string(i);
        SetText(window, day + "/Value", std::to_string(minutes[i]));
        // Drops the first five characters; substr throws on a date string shorter than that.
        SetText(window, day + "/Date", days[i].substr(5));
        if (engine::GameObject* bar = window.FindObj(day + "/Bar")) {
            // With a best day of 50 minutes, 10 minutes give 150 * 10 / 50 = 30; 1 minute gives 3,
            // raised to 6 below.
            float height = ParentPage::kBarMaxHeight * static_cast<float>(minutes[i]) / static_cast<float>(most);
            if (minutes[i] > 0) height = std::max(height, ParentPage::kBarMinHeight);
            auto* rect = bar->rectTransform();
            rect->SetSizeDelta({rect->sizeDelta().x, height});
        }
    }
}

}  // namespace

// The callbacks hold the window by reference, so it must outlive them; the panel path is copied
// because the caller's string may be gone by then.
void ParentPage::BindLimit(UIWindow& window, const std::string& panel) {
    for (int minutes : StorageParentData::kDailyChoices)
        window.BindEvent(panel + "/Limit/" + std::to_string(minutes), nullptr,
                         [&window, panel, minutes](engine::Ref<engine::GameObject>) {
                             if (auto parent = Record<StorageParentData>()) parent->SetDailyMinutes(minutes);
                             ShowLimit(window, panel);
                         });
}

void ParentPage::Show(UIWindow& window, const std::string& panel) {
    ShowLimit(window, panel);
    ShowProgress(window, panel);
    ShowChart(window, panel);
}
