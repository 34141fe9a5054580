// ActivityResType: which server folder a digest-named download job comes from
// ("<root>/activities/..." or "<root>/bundles/...").
//
//   DownloadInfo job("v2", "ui_pic_uistudy_0a1b.ab", ActivityResType::Bundle);
#pragma once

#include <cstdint>
#include <string_view>

enum class ActivityResType : std::int32_t {
    Non = -1,
    Activity = 0,
    Bundle = 1,
};

constexpr std::string_view ActivityResTypeName(ActivityResType type) {
    switch (type) {
        case ActivityResType::Non:
            return "Non";
        case ActivityResType::Activity:
            return "Activity";
        case ActivityResType::Bundle:
            return "Bundle";
    }
    return "Unknown";
}
