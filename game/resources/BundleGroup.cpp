/*
 * Answers queries about a group's bundles by scanning Paths in order, and compares in lower case
 * because a state's Path may use any letter case.
 */
#include "resources/BundleGroup.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

std::vector<std::string> BundleGroup::GetBundlePaths() const {
    std::vector<std::string> paths;
    paths.reserve(Paths.size());
    for (const BundleState& state : Paths) paths.push_back(state.Path);
    return paths;
}

std::vector<std::string> BundleGroup::GetInInitialPacketPaths() const {
    std::vector<std::string> paths;
    for (const BundleState& state : Paths)
        if (state.InInitialPacket) paths.push_back(Lower(state.Path));
    return paths;
}

bool BundleGroup::IsInInitialPacket(std::string_view path) const {
    // The size test must come first: the subtraction below is unsigned and would wrap for a
    // shorter name. "ui/a.ab" has 7 characters, so 4 remain: "ui/a".
    if (path.size() < 3) return false;
    const std::string_view name = path.substr(0, path.size() - 3);
    for (const BundleState& state : Paths)
        if (Lower(state.Path) == name) return state.InInitialPacket;
    return false;
}
