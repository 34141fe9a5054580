// The stage stars beside an activity's title: at least 48 px on a 1080-high screen (and as much of
// a smaller one), whole on the screen, clear of the title and of one another, at every shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ScreenCatalogue.h"
#include "activities/ActivityCoach.h"
#include "app/automation/SceneDump.h"

namespace {

struct Rect {
    float x, y, w, h;
    bool Overlaps(const Rect& o) const {
        // Boxes overlap only when they share more than one pixel on both axes, so touching edges
        // and rounding pass: spans 0 to 50 and 49.5 to 99.5 share 0.5 and count as clear.
        return std::min(x + w, o.x + o.w) - std::max(x, o.x) > 1.0f &&
               std::min(y + h, o.y + o.h) - std::max(y, o.y) > 1.0f;
    }
};

class StageStarsTest : public ScreenFixture, public ::testing::WithParamInterface<Screen> {};

TEST_P(StageStarsTest, AreBigWholeAndClearOfTheTitle) {
    GetParam().show(*this);
    const std::string window = "Canvas/UIClone/" + std::string(GetParam().window);
    for (const ScreenShape& shape : kShapes) {
        host_.SetScreenSize(shape.width, shape.height);
        // The new size is set first and a frame run after it, so that the dump below reads
        // rectangles laid out for this shape.
        host_.Step();
        const nlohmann::ordered_json dump = DumpScene(host_.runtime(), {});
        std::vector<Rect> stars;
        std::vector<Rect> title;
        for (const auto& obj : dump["objects"]) {
            const std::string path = obj["path"];
            if (!obj.contains("screenRect") || !obj["screenRect"].is_array()) continue;
            const auto& r = obj["screenRect"];
            const Rect box{r[0], r[1], r[2], r[3]};
            // rfind from position 0 is a starts-with test. The closing slash keeps the container
            // itself out; whatever lies below it counts as a star.
            if (path.rfind(window + "/" + ActivityCoach::kDotsName + "/", 0) == 0) stars.push_back(box);
            if (path == window + "/Title") title.push_back(box);
        }
        // With no star found the loops below would check nothing and pass.
        ASSERT_FALSE(stars.empty()) << GetParam().name;
        // The limit follows the height alone, less half a pixel for rounding: 47.5 at 1080 high,
        // and 20 - 0.5 = 19.5 at 450.
        const float least = 48.0f * static_cast<float>(shape.height) / 1080.0f - 0.5f;
        for (std::size_t i = 0; i < stars.size(); ++i) {
            const Rect& s = stars[i];
            SCOPED_TRACE(std::string(GetParam().name) + " at " + shape.name + ", star " + std::to_string(i));
            EXPECT_GE(s.w, least);
            EXPECT_GE(s.h, least);
            EXPECT_TRUE(s.x >= 0.0f && s.y >= 0.0f && s.x + s.w <= static_cast<float>(shape.width) &&
                        s.y + s.h <= static_cast<float>(shape.height));
            for (const Rect& t : title) EXPECT_FALSE(s.Overlaps(t));
            for (std::size_t j = i + 1; j < stars.size(); ++j) EXPECT_FALSE(s.Overlaps(stars[j])) << "star " << j;
        }
    }
}

// The screen's name becomes the end of the case's name, which GoogleTest needs to be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Activities, StageStarsTest, ::testing::ValuesIn(Activities()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
