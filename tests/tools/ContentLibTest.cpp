#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <zip.h>

#include "ZipReader.h"
#include "tools/content_lib/BundleWriter.h"
#include "tools/content_lib/Digest.h"
#include "tools/content_lib/VersionFile.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Digest, KnownVectors) {
    EXPECT_EQ(content::Md5Hex(Bytes("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(content::Md5Hex(Bytes("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(content::Crc32(Bytes("123456789")), 0xCBF43926u);
}

TEST(BundleWriter, SameAssetsInAnyOrderGiveIdenticalBytes) {
    std::string error;
    auto a = content::WriteBundle("ui/pic/shap.ab",
                                  {{"circle", "sprite", "circle.png", Bytes("png-1")}, {"b", "text", "b.txt", Bytes("t")}}, error);
    auto b = content::WriteBundle("ui/pic/shap.ab",
                                  {{"b", "text", "b.txt", Bytes("t")}, {"circle", "sprite", "circle.png", Bytes("png-1")}}, error);
    ASSERT_TRUE(a && b) << error;
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(ZipMemberNames(*a), (std::vector<std::string>{"bundle.json", "b.txt", "circle.png"}));
}

TEST(BundleWriter, ManifestNamesTheBundleAndEveryAsset) {
    std::string error;
    auto bytes = content::WriteBundle("config.ab", {{"tableshap", "text", "TableShap.xml", Bytes("<root/>")}}, error);
    ASSERT_TRUE(bytes) << error;
    auto manifest = nlohmann::json::parse(ReadZipMember(*bytes, "bundle.json").value());
    EXPECT_EQ(manifest["name"], "config.ab");
    EXPECT_EQ(manifest["assets"]["tableshap"]["type"], "text");
    EXPECT_EQ(manifest["assets"]["tableshap"]["file"], "TableShap.xml");
    EXPECT_EQ(ReadZipMember(*bytes, "TableShap.xml"), "<root/>");
}

TEST(BundleWriter, DuplicateAssetNameIsRefused) {
    std::string error;
    auto bytes = content::WriteBundle("a.ab", {{"x", "text", "x.txt", {}}, {"x", "sprite", "x.png", {}}}, error);
    EXPECT_FALSE(bytes);
    EXPECT_NE(error.find("\"x\""), std::string::npos);
}

TEST(BundleWriter, PicturesAndSoundsAreStoredOtherMembersDeflated) {
    const std::vector<std::uint8_t> zeros(4096, 0);
    std::string error;
    auto bytes = content::WriteBundle("a.ab",
                                      {{"p", "sprite", "p.png", zeros},
                                       {"w", "audio", "w.WAV", zeros},
                                       {"o", "audio", "o.ogg", zeros},
                                       {"t", "template", "t.json", zeros}},
                                      error);
    ASSERT_TRUE(bytes) << error;
    zip_error_t zerror;
    zip_error_init(&zerror);
    zip_source_t* src = zip_source_buffer_create(bytes->data(), bytes->size(), 0, &zerror);
    zip_t* archive = src ? zip_open_from_source(src, ZIP_RDONLY, &zerror) : nullptr;
    ASSERT_NE(archive, nullptr);
    const struct {
        const char* member;
        zip_uint16_t method;
    } cases[] = {{"p.png", ZIP_CM_STORE},
                 {"w.WAV", ZIP_CM_STORE},
                 {"o.ogg", ZIP_CM_STORE},
                 {"t.json", ZIP_CM_DEFLATE},
                 {"bundle.json", ZIP_CM_DEFLATE}};
    for (const auto& c : cases) {
        zip_stat_t st;
        ASSERT_EQ(zip_stat(archive, c.member, 0, &st), 0) << c.member;
        EXPECT_EQ(st.comp_method, c.method) << c.member;
        EXPECT_EQ(ReadZipMember(*bytes, c.member)->size(), c.member == std::string("bundle.json") ? st.size : 4096u)
            << c.member;
    }
    zip_close(archive);
}

TEST(VersionFile, WritesMembersInDeclarationOrderWithoutWhiteSpace) {
    content::VersionDoc doc{"v1_0_0", {{"Main", "2", true, {{"config.ab", {"audio.ab"}, "0aff", 7}}}}};
    EXPECT_EQ(content::WriteVersionJson(doc),
              R"({"Version":"v1_0_0","ResGroups":{"Main":{"AssetBundles":{"config.ab":{"AssetBundleName":"config.ab",)"
              R"("DependenciesBundleNames":["audio.ab"],"HashString":"0aff","Crc":7}},"Version":"2","UpdateWholeGroup":true}}})");
}

TEST(VersionFile, ParsesAnyMemberOrderAndKeepsGroupOrder) {
    std::string error;
    auto doc = content::ParseVersionJson(R"({"ResGroups": {"B": {"UpdateWholeGroup": true, "AssetBundles": {
        "x.ab": {"Crc": 4294967295, "HashString": "h", "DependenciesBundleNames": null}}}, "A": {}}, "Version": "v2"})",
                                         error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->version, "v2");
    ASSERT_EQ(doc->groups.size(), 2u);
    EXPECT_EQ(doc->groups[0].name, "B");
    EXPECT_TRUE(doc->groups[0].updateWholeGroup);
    EXPECT_EQ(doc->groups[0].bundles[0].name, "x.ab");  // the key stands in for a missing name
    EXPECT_EQ(doc->groups[0].bundles[0].crc, 4294967295u);
    EXPECT_TRUE(doc->groups[0].bundles[0].dependencies.empty());
}

TEST(VersionFile, MalformedTextIsAnErrorNotACrash) {
    std::string error;
    EXPECT_FALSE(content::ParseVersionJson("{\"Version\": ", error));
    EXPECT_FALSE(content::ParseVersionJson(R"({"ResGroups": {"A": {"Version": 3}}})", error));
}

}  // namespace
