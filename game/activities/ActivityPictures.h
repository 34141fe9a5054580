// ActivityPictures: the pictures an activity shows beyond those its template names (its table
// rows' pieces and seats), by window name, so that they can be decoded before it opens.
//
//   const ActivityPictures::Ahead ahead = ActivityPictures::Of("UIDuck");   // "UI/Pic/UIDuck/duck_1"...
//
// Resource paths; every row's, since which rows a stage takes is drawn when it opens. Listen-and-
// look-for's first round is drawn here instead (31 animals would be too many to hold): its six
// pictures, and `draw`, which the window opens with while it is held. Empty for a window that
// names none and when the tables are not loaded.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ActivityPictures {
public:
    ActivityPictures() = delete;
    struct Ahead {
        std::vector<std::string> paths;
        // What the window opens with, drawn now; null when it draws it as it opens.
        std::shared_ptr<const void> draw;
    };
    static Ahead Of(std::string_view window);
};
