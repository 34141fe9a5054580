// ActivityPictures: the pictures an activity shows beyond those its template names (its table
// rows' pieces and seats), by window name, so that they can be decoded before it opens.
//
//   for (const std::string& path : ActivityPictures::Of("UIDuck")) ...   // "UI/Pic/UIDuck/duck_1"...
//
// Resource paths; every row's, since which rows a stage takes is drawn when it opens. Empty for a
// window that names none (its pictures depend on draws made when it opens) and when the tables
// are not loaded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class ActivityPictures {
public:
    ActivityPictures() = delete;
    static std::vector<std::string> Of(std::string_view window);
};
