/*
 * Converts between one text and a list of named members by cutting at, or writing, a marker line.
 * The first member has no marker, so its name is implied on both sides.
 */
#include "BundleMembersText.h"

#include <algorithm>

namespace fuzz {

namespace {
constexpr std::string_view kMemberMark = "\n@@";
}  // namespace

std::vector<Member> SplitMembers(std::string_view text) {
    std::vector<Member> members;
    std::string name = "bundle.json";
    std::size_t start = 0;
    while (true) {
        const std::size_t mark = text.find(kMemberMark, start);
        // Without a further mark, `npos` as the length takes all the rest.
        const std::string_view body = text.substr(start, mark == std::string_view::npos ? mark : mark - start);
        members.emplace_back(name, std::vector<std::uint8_t>(body.begin(), body.end()));
        if (mark == std::string_view::npos) break;
        const std::size_t nameStart = mark + kMemberMark.size();
        const std::size_t nameEnd = std::min(text.find('\n', nameStart), text.size());
        name = std::string(text.substr(nameStart, nameEnd - nameStart));
        // A name cut off by the end of the text gives an empty last member; the clamp keeps
        // `substr` from throwing.
        start = std::min(nameEnd + 1, text.size());
    }
    return members;
}

std::vector<std::uint8_t> JoinMembers(const std::vector<Member>& members) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < members.size(); ++i) {
        // The first name is dropped here, and `SplitMembers` always calls it bundle.json.
        if (i > 0) {
            const std::string head = std::string(kMemberMark) + members[i].first + "\n";
            out.insert(out.end(), head.begin(), head.end());
        }
        out.insert(out.end(), members[i].second.begin(), members[i].second.end());
    }
    return out;
}

}  // namespace fuzz
