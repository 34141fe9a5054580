/*
 * Collects named byte blocks, then builds the whole archive in a growable libzip memory buffer and
 * copies it out. Finish sets the method, time and mode of each entry itself, because libzip's
 * defaults would bring in the current time. Much of the code is about who owns which libzip source
 * at each point of failure.
 */
#include "tools/content_lib/ZipWriter.h"

#include <cctype>

#include <zip.h>

namespace content {

// Looks at what follows the last dot: "a/B.PNG" gives "png" and is stored, while a name without a
// dot is deflated.
bool ZipWriter::StoredAsIs(std::string_view name) {
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos) return false;
    std::string ext(name.substr(dot + 1));
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "png" || ext == "wav" || ext == "ogg";
}
namespace {

// 1980-01-01 00:00, the earliest time a zip entry can carry.
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;
// The high 16 bits of a Unix entry's external attributes hold its mode, here a regular file with
// rw-r--r--.
constexpr zip_uint32_t kUnixFileMode = 0100644u << 16;

std::string ZipErrorText(zip_error_t* error) {
    // The text must be copied first, because zip_error_fini releases the string that
    // zip_error_strerror returned.
    std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

}  // namespace

void ZipWriter::Add(std::string name, std::vector<std::uint8_t> bytes) {
    members_.push_back({std::move(name), std::move(bytes)});
}

std::optional<std::vector<std::uint8_t>> ZipWriter::Finish(std::string& error) {
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    if (!target) {
        error = ZipErrorText(&zerr);
        return std::nullopt;
    }
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &zerr);
    if (!archive) {
        // A failed open does not take over the source, so it is still ours to free.
        zip_source_free(target);
        error = ZipErrorText(&zerr);
        return std::nullopt;
    }
    zip_error_fini(&zerr);
    zip_source_keep(target);  // the archive frees its source on close; we still read the bytes from it

    // Reads the message before the discard, as the archive owns it. The discard drops the
    // archive's reference to the target and the free drops ours.
    auto fail = [&](const std::string& what) {
        error = what + ": " + zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(target);
        return std::nullopt;
    };
    for (const Member& member : members_) {
        // The 0 leaves the bytes owned by the member. libzip reads them as late as zip_close, so
        // members_ must not change before then.
        zip_source_t* src = zip_source_buffer(archive, member.bytes.data(), member.bytes.size(), 0);
        if (!src) return fail("cannot add " + member.name);
        zip_int64_t index = zip_file_add(archive, member.name.c_str(), src, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive owns the source only once the add has succeeded.
            zip_source_free(src);
            return fail("cannot add " + member.name);
        }
        auto i = static_cast<zip_uint64_t>(index);
        const zip_int32_t method = StoredAsIs(member.name) ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
        if (zip_set_file_compression(archive, i, method, method == ZIP_CM_STORE ? 0 : 9) < 0 ||
            zip_file_set_dostime(archive, i, kDosTime, kDosDate, 0) < 0 ||
            zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX, kUnixFileMode) < 0) {
            return fail("cannot set attributes of " + member.name);
        }
    }
    // A failed zip_close leaves the archive open, so the discard in fail is still valid here.
    if (zip_close(archive) < 0) return fail("cannot write the archive");

    std::vector<std::uint8_t> out;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(target, &st) < 0 || zip_source_open(target) < 0) {
        error = "cannot read the written archive";
        zip_source_free(target);
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(st.size));
    zip_int64_t got = zip_source_read(target, out.data(), out.size());
    zip_source_close(target);
    zip_source_free(target);
    if (got < 0 || static_cast<std::size_t>(got) != out.size()) {
        error = "cannot read the written archive";
        return std::nullopt;
    }
    return out;
}

}  // namespace content
