// Bundle members as one text, so that a fuzzer mutates what is inside a bundle rather than its
// zip framing: the bytes of bundle.json, then for each further member a line "\n@@<name>\n"
// followed by the member's bytes.
//
//   auto members = fuzz::SplitMembers(text);   // {"bundle.json", ...}, {"dot.png", ...}
//   std::vector<std::uint8_t> text = fuzz::JoinMembers(members);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzz {

using Member = std::pair<std::string, std::vector<std::uint8_t>>;

std::vector<Member> SplitMembers(std::string_view text);
std::vector<std::uint8_t> JoinMembers(const std::vector<Member>& members);

}  // namespace fuzz
