/*
 * Reads member contents and names from a zip held in memory through libzip. Both functions open
 * the archive read-only and discard the handle before returning copies.
 */
#include "ZipReader.h"

#include <zip.h>

namespace {

zip_t* Open(const std::vector<std::uint8_t>& archive) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer, so the caller's vector must outlive the handle.
    zip_source_t* src = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY, &error) : nullptr;
    // A successful open takes over the source; after a failed one it is still ours to free.
    if (!za && src) zip_source_free(src);
    zip_error_fini(&error);
    return za;
}

}  // namespace

std::optional<std::string> ReadZipMember(const std::vector<std::uint8_t>& archive, const std::string& member) {
    zip_t* za = Open(archive);
    if (!za) return std::nullopt;
    std::optional<std::string> out;
    zip_stat_t st;
    if (zip_stat(za, member.c_str(), 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(za, member.c_str(), 0)) {
            std::string text(static_cast<std::size_t>(st.size), '\0');
            // A short read leaves `out` empty, so callers never get a partial member.
            if (zip_fread(f, text.data(), text.size()) == static_cast<zip_int64_t>(text.size())) out = std::move(text);
            zip_fclose(f);
        }
    }
    zip_discard(za);
    return out;
}

std::vector<std::string> ZipMemberNames(const std::vector<std::uint8_t>& archive) {
    std::vector<std::string> names;
    zip_t* za = Open(archive);
    if (!za) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) names.push_back(zip_get_name(za, static_cast<zip_uint64_t>(i), 0));
    zip_discard(za);
    return names;
}
