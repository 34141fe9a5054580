/*
 * Opens a zip archive held in memory, vets its entries, and reads members out of it by name.
 * Opening builds an index from member name to position and declared size, and refuses the whole
 * archive at the first bad entry. It then tries to switch to the same archive on disk, so that the
 * memory copy can be freed. Reads go through the index and whichever of the two archives is
 * current.
 */
#include "engine/assets/ZipArchive.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <zip.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Only relative paths that stay inside the archive: no root, no drive, no backslash, no "..".
bool IsSafeMemberPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    if (path.size() >= 2 && path[1] == ':') return false;
    std::size_t start = 0;
    // Compares whole segments: "a/../b" splits into "a", "..", "b" and is refused, while "a..b" is
    // one segment and passes. A trailing slash gives an empty last segment, which is why start may
    // equal the size.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // Copied into a string first, because the text belongs to the error object released next.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

}  // namespace

ZipArchive::ZipArchive(std::vector<std::uint8_t> bytes, std::string origin)
    : bytes_(std::move(bytes)), origin_(std::move(origin)) {}

ZipArchive::~ZipArchive() {
    // Discard closes without writing anything back. This body runs before the members are
    // destroyed, so bytes_ is still there for an archive that reads from it.
    if (archive_) zip_discard(archive_);
}

std::unique_ptr<ZipArchive> ZipArchive::Open(std::vector<std::uint8_t> bytes, std::string origin) {
    std::unique_ptr<ZipArchive> self(new ZipArchive(std::move(bytes), std::move(origin)));
    if (self->bytes_.empty()) {
        Log::Error("Bundle '", self->origin_, "': no data");
        return nullptr;
    }
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves ownership of the buffer with bytes_, which must therefore stay in place and
    // unchanged as long as this archive is open.
    zip_source_t* source = zip_source_buffer_create(self->bytes_.data(), self->bytes_.size(), 0, &error);
    if (!source) {
        Log::Error("Bundle '", self->origin_, "': ", zip_error_strerror(&error));
        zip_error_fini(&error);
        return nullptr;
    }
    zip_error_fini(&error);
    int code = 0;
    zip_error_init(&error);
    self->archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!self->archive_) {
        // The code is taken out before the error is released, then turned into text on its own.
        code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        // A successful open hands the source to the archive; after a failed one it is still ours
        // to free.
        zip_source_free(source);
        Log::Error("Bundle '", self->origin_, "': not a readable zip archive (", ZipErrorText(code), ")");
        return nullptr;
    }
    zip_error_fini(&error);

    const zip_int64_t count = zip_get_num_entries(self->archive_, 0);
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(self->archive_, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE)) {
            Log::Error("Bundle '", self->origin_, "': unreadable entry ", i);
            return nullptr;
        }
        const std::string name = st.name;
        // Directory entries are checked too, since one bad path refuses the archive. This also
        // rules out an empty name, which back() below relies on.
        if (!IsSafeMemberPath(name)) {
            Log::Error("Bundle '", self->origin_, "': refused member path '", name, "'");
            return nullptr;
        }
        if (name.back() == '/') continue;  // a directory entry
        total += st.size;
        // Dividing the size rather than multiplying comp_size keeps the test clear of overflow.
        // Small members skip it.
        const bool ratioTooHigh = st.size > kRatioCheckFrom && st.size / kMaxRatio > st.comp_size;
        if (st.size > kMaxMemberSize || total > kMaxTotalSize || ratioTooHigh) {
            Log::Error("Bundle '", self->origin_, "': member '", name, "' declares ", st.size, " bytes from ",
                       st.comp_size, " (over the size limits)");
            return nullptr;
        }
        // If a name comes twice, the later entry replaces the earlier one.
        self->entries_[name] = Entry{static_cast<std::uint64_t>(i), st.size};
    }
    // The result can be ignored: on false the archive over bytes_ is untouched and goes on serving
    // reads.
    self->ReadFromFile();
    return self;
}

// Moves reading from the memory copy to the file named by origin_, cheapest checks first: a
// regular file, equal length, equal tail, equal entry count. Nothing in the object changes until
// all have passed.
bool ZipArchive::ReadFromFile() {
    struct stat info {};
    if (origin_.empty() || stat(origin_.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uint64_t>(info.st_size) != bytes_.size())
        return false;
    // The directory of members lies at the end of an archive (with its sizes and checksums, which
    // every read checks): a file whose end matches is the archive the bytes hold.
    const std::size_t tail = std::min<std::size_t>(bytes_.size(), 64 * 1024);
    // A 200 KiB archive has its last 64 KiB compared, a 10 KiB one all of it.
    std::vector<std::uint8_t> end(tail);
    std::FILE* f = std::fopen(origin_.c_str(), "rb");
    if (!f) return false;
    const bool same = std::fseek(f, static_cast<long>(bytes_.size() - tail), SEEK_SET) == 0 &&
                      std::fread(end.data(), 1, tail, f) == tail &&
                      std::memcmp(end.data(), bytes_.data() + bytes_.size() - tail, tail) == 0;
    std::fclose(f);
    if (!same) return false;
    int code = 0;
    zip* fromFile = zip_open(origin_.c_str(), ZIP_RDONLY, &code);
    if (!fromFile) return false;
    // The positions in entries_ came from the memory archive and are used on this one from now on.
    if (zip_get_num_entries(fromFile, 0) != zip_get_num_entries(archive_, 0)) {
        zip_discard(fromFile);
        return false;
    }
    // The old archive reads from bytes_, so it must go before the buffer does. Swapping with an
    // empty vector gives the memory back.
    zip_discard(archive_);
    archive_ = fromFile;
    std::vector<std::uint8_t>().swap(bytes_);
    return true;
}

bool ZipArchive::Has(std::string_view member) const {
    return entries_.count(std::string(member)) > 0;
}

// Gives the member's full content, or nullopt with an error logged. An empty member gives an empty
// vector, not nullopt.
std::optional<std::vector<std::uint8_t>> ZipArchive::Read(std::string_view member) const {
    const auto it = entries_.find(std::string(member));
    if (it == entries_.end()) {
        Log::Error("Bundle '", origin_, "': no member '", member, "'");
        return std::nullopt;
    }
    zip_file_t* file = zip_fopen_index(archive_, it->second.index, 0);
    if (!file) {
        Log::Error("Bundle '", origin_, "': cannot open member '", member, "' (", zip_strerror(archive_),
                   ")");
        return std::nullopt;
    }
    // One byte more than declared, so a stream that runs past its stated size is caught.
    std::vector<std::uint8_t> data(it->second.size + 1);
    std::size_t got = 0;
    // One call may return less than asked, hence the loop. For a declared size of 10 the buffer is
    // 11: a true stream stops at 10 when a read gives 0, a longer one fills all 11 and fails the
    // comparison below.
    while (got < data.size()) {
        const zip_int64_t n = zip_fread(file, data.data() + got, data.size() - got);
        if (n < 0) {
            Log::Error("Bundle '", origin_, "': corrupt member '", member, "' (", zip_file_strerror(file),
                       ")");
            zip_fclose(file);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    zip_fclose(file);
    if (got != it->second.size) {
        Log::Error("Bundle '", origin_, "': member '", member, "' holds ", got, " bytes, declared ",
                   it->second.size);
        return std::nullopt;
    }
    // Drops the spare byte.
    data.resize(got);
    return data;
}

}  // namespace engine
