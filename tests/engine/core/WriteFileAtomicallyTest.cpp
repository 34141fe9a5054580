/*
 * Exercises whole-file writing against a real folder on disk: single writes, a streamed writer,
 * batches that sync later, the durable-write hook and the sweep for leftovers. The fixture gives
 * each test an empty scratch folder, and most tests end by comparing its full listing with an
 * exact list, so a stray temporary fails them just as a missing file does. Batches go through
 * Write first and SyncUntil or Sync after, with pending() counting what still waits. The hook is
 * set through a free function and not through the fixture, so the test that sets it also clears
 * it.
 */
#include "engine/core/WriteFileAtomically.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

class WriteFileAtomicallyTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side apart, and the test name does the
    // same for tests within one process. GoogleTest sets current_test_info() before it builds the
    // fixture, so the name can be read here.
    WriteFileAtomicallyTest()
        : dir_(fs::temp_directory_path() /
               ("kids_atomic_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // Process ids are reused, so a run that was killed may have left a folder of this very
        // name. Clearing it first lets the exact listings start from nothing.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~WriteFileAtomicallyTest() override { fs::remove_all(dir_); }

    // A file that cannot be opened reads as an empty string, so a match with non-empty text also
    // proves that the file exists. Binary mode keeps the bytes as they are.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Folders are listed as well as files, relative to dir_. Directory order is unspecified, hence
    // the sort, which goes by byte value: a dot comes before capitals and capitals before small
    // letters, so "DynRes" precedes "big.ab". Expected lists must be written in that order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir_))
            names.push_back(fs::relative(entry.path(), dir_).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

TEST_F(WriteFileAtomicallyTest, WritesReplacesAndCreatesTheFolderLeavingNoTemporary) {
    const fs::path file = dir_ / "sub" / "prefs.json";
    std::string error;
    ASSERT_TRUE(engine::WriteFileAtomically(file.string(), std::string(1000, 'a'), error)) << error;
    // Five bytes over a thousand: had the old file been written into without being cut, Read would
    // give "short" followed by 995 times 'a'.
    ASSERT_TRUE(engine::WriteFileAtomically(file.string(), "short", error)) << error;
    // No bytes at all is still a valid write and must leave a file of size 0.
    const std::vector<std::uint8_t> empty;
    ASSERT_TRUE(engine::WriteFileAtomically((dir_ / "empty").string(), empty, error)) << error;
    EXPECT_EQ(Read(file), "short");
    EXPECT_EQ(fs::file_size(dir_ / "empty"), 0u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"empty", "sub", "sub/prefs.json"}));
}

TEST_F(WriteFileAtomicallyTest, AFailedWriteReportsAndLeavesEverythingAsItWas) {
    // A folder where the file should go (the rename fails), a file where a folder should be (the
    // folder cannot be made), and a path that names no file.
    fs::create_directories(dir_ / "taken" / "inner");
    // This file blocks the second case, and its text shows afterwards that the failed attempt did
    // not touch it.
    std::ofstream(dir_ / "plain") << "kept";
    struct Case {
        fs::path target;
        const char* errorPart;
    };
    // Appending "" to a path adds a trailing separator, so the third target has an empty filename.
    for (const Case& c : {Case{dir_ / "taken", "a folder is in its place"},
                          Case{dir_ / "plain" / "file", "folder"}, Case{dir_ / "", "names no file"}}) {
        std::string error;
        EXPECT_FALSE(engine::WriteFileAtomically(c.target.string(), "new", error)) << c.target;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
    EXPECT_EQ(Read(dir_ / "plain"), "kept");
    // "taken/inner" still being listed shows that the folder in the way was not emptied to make
    // room.
    EXPECT_EQ(Names(), (std::vector<std::string>{"plain", "taken", "taken/inner"}));
}

TEST_F(WriteFileAtomicallyTest, ABatchLandsEveryFileWholeAndSyncsThemTogether) {
    // A streamed file larger than the write-back step, a file in a new subfolder, one replaced.
    const std::string big(9u << 20, 'b');
    // This writer is committed on its own and not through the batch below, so big.ab does not
    // count in pending().
    engine::AtomicFileWriter streamed((dir_ / "big.ab").string(),
                                      engine::AtomicFileWriter::Durability::Deferred);
    std::string error;
    ASSERT_TRUE(streamed.Open(error)) << error;
    // Nine pieces of 1 MiB. The size must stay a multiple of the piece, as each span has a fixed
    // length and the last would otherwise run past the end of big.
    for (std::size_t at = 0; at < big.size(); at += 1u << 20)
        ASSERT_TRUE(streamed.Append(
            std::span(reinterpret_cast<const std::uint8_t*>(big.data()) + at, 1u << 20), error))
            << error;
    ASSERT_TRUE(streamed.Commit(error)) << error;
    std::ofstream(dir_ / "config.ab") << "old";

    engine::AtomicWriteBatch batch(dir_.string());
    // config.ab brings itself and the root; the deep file brings itself, deep, DynRes and the root
    // again. That is 2 + 4 = 6 entries, and 5 once the root is counted only once.
    for (const char* name : {"config.ab", "DynRes/deep/dummy.ab"}) {
        const std::string text = std::string("new ") + name;
        ASSERT_TRUE(batch.Write((dir_ / name).string(),
                                std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                                error))
            << error;
    }
    // The two files, then their folders up to the root: deep, DynRes and the root itself.
    EXPECT_EQ(batch.pending(), 5u);
    // A piece at a time syncs one at the least, however little time it is given.
    ASSERT_TRUE(batch.SyncUntil(std::chrono::steady_clock::time_point{}, error)) << error;
    // A default time_point is the clock's epoch, already past, so the call stops after its first
    // entry: 5 - 1 = 4.
    EXPECT_EQ(batch.pending(), 4u);
    ASSERT_TRUE(batch.Sync(error)) << error;
    EXPECT_EQ(batch.pending(), 0u);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both 9 MiB strings.
    EXPECT_TRUE(Read(dir_ / "big.ab") == big);
    EXPECT_EQ(Read(dir_ / "config.ab"), "new config.ab");
    EXPECT_EQ(Read(dir_ / "DynRes" / "deep" / "dummy.ab"), "new DynRes/deep/dummy.ab");
    EXPECT_EQ(Names(), (std::vector<std::string>{"DynRes", "DynRes/deep", "DynRes/deep/dummy.ab", "big.ab",
                                                 "config.ab"}));
}

// The browser stores its data folder when told a write is durable: after each synced write and
// after a batch's sync, never for a file of a batch not yet synced, nor for a failed write.
TEST_F(WriteFileAtomicallyTest, TheDurableWriteHookRunsOncePerDurableWrite) {
    int stores = 0;
    engine::SetDurableWriteHook([&stores] { ++stores; });
    std::string error;
    ASSERT_TRUE(engine::WriteFileAtomically((dir_ / "prefs.json").string(), std::string_view("{}"), error));
    EXPECT_EQ(stores, 1);
    engine::AtomicWriteBatch batch(dir_.string());
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    ASSERT_TRUE(batch.Write((dir_ / "a" / "one.ab").string(), bytes, error));
    ASSERT_TRUE(batch.Write((dir_ / "two.ab").string(), bytes, error));
    // Both files are in place by now, yet the count has not moved, because the batch has not been
    // synced.
    EXPECT_EQ(stores, 1);
    ASSERT_TRUE(batch.Sync(error));
    // One call for the whole batch, not one per file: 1 + 1 = 2.
    EXPECT_EQ(stores, 2);
    // The batch created "a" as a folder for one.ab, so writing a file there has to fail.
    EXPECT_FALSE(engine::WriteFileAtomically((dir_ / "a").string(), std::string_view("x"), error));
    EXPECT_EQ(stores, 2);
    // The hook refers to the local counter, so it is taken away before the counter goes out of
    // scope.
    engine::SetDurableWriteHook({});
}

TEST_F(WriteFileAtomicallyTest, ABatchReportsAFileItCannotWriteOrSync) {
    fs::create_directories(dir_ / "taken");
    engine::AtomicWriteBatch batch(dir_.string());
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    std::string error;
    EXPECT_FALSE(batch.Write((dir_ / "taken").string(), bytes, error));
    EXPECT_NE(error.find("a folder is in its place"), std::string::npos) << error;
    // A refused file does not spoil the batch: the next Write is still accepted.
    ASSERT_TRUE(batch.Write((dir_ / "a.ab").string(), bytes, error)) << error;
    // Gone before the sync: the set is not complete, and Sync must not say it is.
    fs::remove(dir_ / "a.ab");
    // Emptied so that the name looked for below can come only from Sync.
    error.clear();
    EXPECT_FALSE(batch.Sync(error));
    EXPECT_NE(error.find("a.ab"), std::string::npos) << error;
    // The failed sync neither brings a.ab back nor leaves a temporary behind.
    EXPECT_EQ(Names(), (std::vector<std::string>{"taken"}));
}

TEST_F(WriteFileAtomicallyTest, AnOutputDeviceIsWrittenToNeverReplaced) {
    std::string error;
    // On Linux every write to /dev/full fails for want of space, so this message shows that the
    // bytes went to the device itself. A temporary renamed over it would have succeeded where
    // permissions allow.
    EXPECT_FALSE(engine::WriteFileAtomically("/dev/full", "picture", error, engine::Target::Output));
    EXPECT_NE(error.find("No space"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_TRUE(engine::WriteFileAtomically("/dev/null", "gone", error, engine::Target::Output)) << error;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // A temporary made beside the device would have been left in /dev, so its names are checked
    // too.
    for (const auto& entry : fs::directory_iterator("/dev"))
        EXPECT_FALSE(engine::IsAtomicWriteTemporary(entry.path())) << entry.path();
}

// A pipe would block the write for good, a link would carry it elsewhere: an own file's place
// gets a regular file, and what a link pointed at is left as it was.
TEST_F(WriteFileAtomicallyTest, AnOwnFileReplacesWhatIsInItsPlaceWithoutOpeningIt) {
    std::ofstream(dir_ / "elsewhere") << "kept";
    // Each maker gets the place to fill and the path of the untouched file. The dangling link
    // points below "elsewhere", which is a regular file, so nothing can exist there.
    const struct {
        const char* name;
        void (*make)(const fs::path&, const fs::path&);
    } cases[] = {
        {"pipe", [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
        {"link to a device", [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/null", at); }},
        {"link to a file", [](const fs::path& at, const fs::path& other) { fs::create_symlink(other, at); }},
        {"dangling link", [](const fs::path& at, const fs::path& other) { fs::create_symlink(other / "none", at); }},
    };
    for (const auto& c : cases) {
        const fs::path target = dir_ / "uimain.ab";
        // This removes a link itself and not what it points at. On the first round there is
        // nothing to remove, which is not an error.
        fs::remove(target);
        c.make(target, dir_ / "elsewhere");
        std::string error;
        EXPECT_TRUE(engine::WriteFileAtomically(target.string(), "bundle", error)) << c.name << ": " << error;
        // symlink_status looks at the entry without following it. A plain status check would
        // follow a surviving link to "elsewhere" and wrongly pass.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target))) << c.name;
        EXPECT_EQ(Read(target), "bundle") << c.name;
        EXPECT_EQ(Read(dir_ / "elsewhere"), "kept") << c.name;
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(WriteFileAtomicallyTest, LeftoversOfAKilledWriteAreRemovedAndNothingElse) {
    fs::create_directories(dir_ / "DownLoad" / "android");
    for (const char* name : {".prefs.json.tmp-a1B2c3", "DownLoad/android/.ui.ab.tmp-zzzzzz", "prefs.json",
                             "notes.tmp", ".hidden", "DownLoad/android/ui.ab", ".x.tmp-short",
                             "prefs.json.tmp.4242", "DownLoad/android/config.ab.tmp", "prefs.json.tmp.x1"})
        std::ofstream(dir_ / name) << "x";
    engine::LogCapture logs;
    // The four that go are the two dotted names with six characters after ".tmp-", the one ending
    // in a number and the ".ab.tmp". Six of the ten files stay and, with the two folders, make
    // eight names. "notes.tmp" stays although it ends in .tmp, and "short" is one character too
    // few.
    EXPECT_EQ(engine::RemoveAtomicWriteLeftovers(dir_.string()), 4);
    EXPECT_EQ(Names(), (std::vector<std::string>{".hidden", ".x.tmp-short", "DownLoad", "DownLoad/android",
                                                 "DownLoad/android/ui.ab", "notes.tmp", "prefs.json",
                                                 "prefs.json.tmp.x1"}));
    // A folder that does not exist counts as nothing removed.
    EXPECT_EQ(engine::RemoveAtomicWriteLeftovers((dir_ / "missing").string()), 0);
}

TEST_F(WriteFileAtomicallyTest, LeftoversOfOneTargetAreRemovedAndNoOtherFile) {
    for (const char* name : {".scene.json.tmp-a1B2c3", ".scene.json.tmp-zzzzzz", ".other.json.tmp-a1B2c3",
                             "scene.json", ".scene.json.tmp-short"})
        std::ofstream(dir_ / name) << "x";
    // The argument is the target file, not its folder. Of five files two match; the temporary of
    // other.json stays, although the whole-folder sweep would take a name of that shape.
    EXPECT_EQ(engine::RemoveAtomicWriteLeftoversOf((dir_ / "scene.json").string()), 2);
    EXPECT_EQ(Names(),
              (std::vector<std::string>{".other.json.tmp-a1B2c3", ".scene.json.tmp-short", "scene.json"}));
}

}  // namespace
