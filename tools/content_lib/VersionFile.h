// The version file the game reads: root version, groups, and per bundle its name, dependencies,
// MD5 and CRC. Written compact with members in declaration order, as the game's serializer does.
//
//   content::VersionDoc doc{"v1_0_0", {{"Main", "1", false, {{"config.ab", {}, hash, crc}}}}};
//   std::string text = content::WriteVersionJson(doc);
//   auto back = content::ParseVersionJson(text, error);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct BundleEntry {
    std::string name;  // relative file name, lower case, with ".ab"; also the key
    std::vector<std::string> dependencies;
    std::string hash;
    std::uint32_t crc = 0;
};

struct GroupEntry {
    std::string name;
    std::string version;
    bool updateWholeGroup = false;
    std::vector<BundleEntry> bundles;
};

struct VersionDoc {
    std::string version;
    std::vector<GroupEntry> groups;
};

std::string WriteVersionJson(const VersionDoc& doc);
// Accepts any member order and white space; nullopt with `error` on a malformed text.
std::optional<VersionDoc> ParseVersionJson(std::string_view text, std::string& error);

}  // namespace content
