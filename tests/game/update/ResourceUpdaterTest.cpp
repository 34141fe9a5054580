/*
 * Runs whole resource updates against a loopback server and checks that the bundles on disk and
 * the saved version file agree, whether an update succeeds, fails or was cut short. The fixture
 * installs a small set as v1, Publish puts a newer set on the server, and Update drives the
 * updater's routine through frames until it calls back. ExpectInstalledSetIsWhole and
 * ExpectUnchanged then judge the disk. Interrupted swaps are imitated by writing the staging
 * folder and a journal by hand before RecoverStaging. A replacement of fsync records the order of
 * syncs for one test.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DriverFixture.h"
#include "LoopbackServer.h"
#include "TestFiles.h"
#include "UpdateResources.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BuiltinResources.h"
#include "resources/AssetUtils.h"
#include "resources/ConfigurationController.h"
#include "resources/FilePathTools.h"
#include "resources/ResourcesManager.h"
#include "tools/content_lib/BundleWriter.h"
#include "update/DownloadManager.h"
#include "update/ResourceUpdater.h"
#include "update/VersionManager.h"
#include "host/GameHost.h"

// Every fsync of the process while `g_recordSyncs` is on, by the path of what was synced, in order.
namespace {
// Guards g_syncs, because fsync may be called from any thread. The flag is atomic, so calls made
// while recording is off need no lock.
std::mutex g_syncsMutex;
std::vector<std::string> g_syncs;
std::atomic<bool> g_recordSyncs{false};
}  // namespace

// A definition in the program itself is found before the one in the C library, so calls to fsync
// land here. C linkage is needed for the symbol names to match.
extern "C" int fsync(int fd) {
    using Real = int (*)(int);
    // RTLD_NEXT looks for the next definition after this one. Calling fsync by name here would
    // recurse without end.
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "fsync"));
    if (g_recordSyncs) {
        char path[PATH_MAX];
        // The link in /proc names the file behind the descriptor. readlink adds no terminating
        // zero, so its length goes along to the string; an error gives -1 and the call is left
        // unrecorded.
        const ssize_t size = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
        if (size > 0) {
            std::lock_guard lock(g_syncsMutex);
            g_syncs.emplace_back(path, static_cast<std::size_t>(size));
        }
    }
    // The real sync still happens and its result is passed on, so recording does not change what
    // callers see.
    return real(fd);
}

namespace {

namespace fs = std::filesystem;

// Uses the game's own hashing and formatting, so the text can be compared directly with the
// HashString of a version file and with BuildFileMd5.
std::string Md5(const std::string& bytes) {
    const std::span data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return AssetUtils::FormatMD5(AssetUtils::CreateMD5(data));
}

std::uint32_t Crc(const std::string& bytes) {
    return AssetUtils::Crc32(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// A real bundle "a.ab" with the text asset "x", so the resource manager can read it.
std::string BundleA(const std::string& text) {
    // When the writer fails, the result is an empty string and the error text is not passed on.
    std::string error;
    auto bytes = content::WriteBundle("a.ab", {{"x", "text", "x.txt", {text.begin(), text.end()}}}, error);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Files by group: group -> (bundle key -> bytes). A group named "W..." is updated as a whole.
using Content = std::map<std::string, std::map<std::string, std::string>>;

// Hashes and checksums are computed from the given bytes, so the file fits the content by
// construction. Tests that need a mismatch change the served bytes or a field of the result
// afterwards.
VersionInfo Describe(const Content& content, const std::string& root) {
    VersionInfo file;
    file.Version = root;
    for (const auto& [groupName, bundles] : content) {
        VersionItemInfo group;
        group.Version = "1";
        // Of the groups used here, Whole and WStudy get the flag and Main does not.
        group.UpdateWholeGroup = groupName.starts_with("W");
        for (const auto& [key, bytes] : bundles) group.Add(key, {key, std::nullopt, Md5(bytes), Crc(bytes)});
        file.Add(groupName, group);
    }
    return file;
}

// a.ab is the one real bundle. The others are plain text, which is enough for comparing bytes and
// hashes but could not be loaded as assets.
const Content kInstalled = {{"Main", {{"a.ab", BundleA("old")}, {"b.ab", "bundle b"}}},
                            {"Whole", {{"w1.ab", "w1 old"}, {"w2.ab", "w2 old"}}}};

class ResourceUpdaterTest : public DriverFixture {
protected:
    // The root is read in the initializer list, before the body sets up the test's own resources,
    // so that the destructor can put it back.
    ResourceUpdaterTest() : oldRoot_(engine::BuiltinResources::Root()) {
        // The "7" returns in the path /android/Version.7.txt that Publish serves; the two have to
        // match, or the update would ask for a file that answers 404.
        update::UseResources(host_.dataDir() / "Resources", Describe(kInstalled, "v1").ToJson(), "7", server_.Url("/"));
        VersionManager::Instance().EndProtect();
        // Both caches are emptied so that nothing loaded earlier can answer in place of the files
        // written below.
        ResourcesManager::Instance().dicCacheObject.clear();
        ResourcesManager::Instance().AssetBundleCache().Clear();
        for (const auto& [group, bundles] : kInstalled)
            for (const auto& [key, bytes] : bundles) testfiles::Write(Installed(key), bytes);
        // This puts the v1 version file beside the bundles. From here on the disk is in the state
        // that ExpectUnchanged compares with.
        VersionManager::Instance().SaveInitialVersionFileToDownloadPath();
        GameHost::Instance().AddModule(std::make_shared<DownloadManager>());
    }
    ~ResourceUpdaterTest() override {
        // A failed ASSERT leaves the test body at once and skips the reset at the end of its loop,
        // so the override is cleared here too.
        ConfigurationController::OverrideServer("");
        ResourcesManager::Instance().dicCacheObject.clear();
        ResourcesManager::Instance().AssetBundleCache().Clear();
        engine::AssetBundle::UnloadAll();
        engine::BuiltinResources::SetRoot(oldRoot_);
    }

    // The key may contain folders: "ui/pic/uistudy.ab" ends up two levels below the download
    // folder.
    static fs::path Installed(const std::string& key) {
        return fs::path(FilePathTools::persistentDataPath_Platform()) / key;
    }
    static fs::path SavedVersionFile() { return Installed("Version.txt"); }
    // The journal a swap writes before its first rename.
    static void WriteJournal(const std::string& file, const VersionInfo& remote) {
        // The journal carries the complete remote version file besides the file name, so a
        // recovery can compare hashes and record the new state without asking the server.
        nlohmann::ordered_json journal;
        journal["files"] = {file};
        journal["remote"] = nlohmann::ordered_json::parse(remote.ToJson());
        testfiles::Write(fs::path(ResourceUpdater::StagingFolder()) / ResourceUpdater::kJournalName,
                         journal.dump());
    }

    // The version file has a fixed path, while the bundles lie in a folder named after the root
    // version, as in /android/v2/a.ab. A handler set with Handle wins over these bodies, so an old
    // one has to be removed before published content shows.
    void Publish(const Content& content, const std::string& root = "v2") {
        const VersionInfo file = Describe(content, root);
        server_.Serve("/android/Version.7.txt", file.ToJson());
        for (const auto& [group, bundles] : content)
            for (const auto& [key, bytes] : bundles) server_.Serve("/android/" + root + "/" + key, bytes);
    }

    // Runs one update to its end; false when it never ends.
    bool Update(ResourceUpdater::Limits limits = {2.0f, 2.0f},
                std::function<void(const ResourceUpdater::Progress&)> onProgress = nullptr) {
        bool done = false;
        driver_->StartRoutine(ResourceUpdater::Run(
            std::move(onProgress), [&done] { done = true; }, limits));
        // The limit of 3000 frames turns an update that hangs into a false result instead of a
        // test that never returns.
        const bool ended = RunUntil([&] { return done; }, 3000);
        // Two more frames let anything still queued after the callback act before the checks look.
        host_.Step(2);
        return ended;
    }

    // Every bundle the saved version file lists is on disk with exactly the recorded MD5.
    void ExpectInstalledSetIsWhole() {
        // Reads the version file back from the disk rather than from memory, since the disk is
        // what the next start would find.
        auto saved = VersionManager::Instance().LoadVersionFileInDownloadPath();
        ASSERT_TRUE(saved);
        for (const auto& [groupName, group] : saved->ResGroups)
            for (const auto& [key, info] : group.AssetBundles)
                EXPECT_EQ(AssetUtils::BuildFileMd5(Installed(key).string()), info.HashString) << key;
        // A leftover staging folder would mean unfinished work, so it has to be gone after a
        // success, a refusal and a recovery alike.
        EXPECT_FALSE(fs::exists(ResourceUpdater::StagingFolder()));
    }

    void ExpectUnchanged() {
        // The comparison is exact text: the saved file is the JSON plus one line break, which
        // ToJson does not add.
        EXPECT_EQ(testfiles::Read(SavedVersionFile()), Describe(kInstalled, "v1").ToJson() + "\n");
        for (const auto& [group, bundles] : kInstalled)
            for (const auto& [key, bytes] : bundles) EXPECT_EQ(testfiles::Read(Installed(key)), bytes) << key;
        ExpectInstalledSetIsWhole();
    }

    LoopbackServer server_;
    LoopbackServer other_;  // another server, that nothing may reach through a redirect
    std::string oldRoot_;
};

TEST_F(ResourceUpdaterTest, ChangedAndNewBundlesAreFetchedVerifiedAndSwappedIn) {
    // Loading the old asset first fills the caches. Without that, the reload at the end would read
    // the new file anyway and prove nothing about clearing them.
    auto before = ResourcesManager::Instance().LoadResource<engine::TextAsset>("A/X");
    ASSERT_TRUE(before);
    EXPECT_EQ(before->text, "old");

    Content next = kInstalled;
    next["Main"]["a.ab"] = BundleA("new");
    next["Whole"]["w2.ab"] = "w2 new";
    next["WStudy"]["ui/pic/uistudy.ab"] = "study cards";
    Publish(next);
    ASSERT_TRUE(Update());

    EXPECT_EQ(host_.logs().Count(engine::LogLevel::Error), 0);
    for (const char* fetched : {"a.ab", "w2.ab", "ui/pic/uistudy.ab"})
        EXPECT_EQ(server_.Hits(std::string("/android/v2/") + fetched), 1) << fetched;
    // w1.ab stays unfetched although its group is updated as a whole: the flag decides what is
    // swapped in together, not what has to be downloaded.
    for (const char* kept : {"b.ab", "w1.ab"})
        EXPECT_EQ(server_.Hits(std::string("/android/v2/") + kept), 0) << kept;
    EXPECT_EQ(testfiles::Read(Installed("ui/pic/uistudy.ab")), "study cards");
    const VersionInfo saved = *VersionManager::Instance().LoadVersionFileInDownloadPath();
    EXPECT_EQ(saved.ResGroups.Find("WStudy")->UpdateWholeGroup, true);
    ExpectInstalledSetIsWhole();
    // The cached asset and its bundle in memory make way for the new file.
    auto after = ResourcesManager::Instance().LoadResource<engine::TextAsset>("A/X");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->text, "new");

    // The second run asks for the version file again, hence two hits, but finds the saved v2 equal
    // to it and leaves a.ab at one hit.
    ASSERT_TRUE(Update());
    EXPECT_EQ(server_.Hits("/android/Version.7.txt"), 2);
    EXPECT_EQ(server_.Hits("/android/v2/a.ab"), 1);
    EXPECT_TRUE(host_.logs().Contains("the installed bundles are the newest"));
}

TEST_F(ResourceUpdaterTest, WholeGroupChangesOnlyWhenAllItsFilesArrive) {
    Content next = kInstalled;
    next["Main"]["a.ab"] = BundleA("new");
    next["Whole"]["w1.ab"] = "w1 new";
    next["Whole"]["w2.ab"] = "w2 new";
    Publish(next);
    // The handler takes precedence over the body that Publish has just set, so w2.ab alone fails
    // while w1.ab arrives intact.
    server_.Handle("/android/v2/w2.ab",
                   [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
    ASSERT_TRUE(Update());

    EXPECT_EQ(server_.Hits("/android/v2/w2.ab"), 2);  // dropped, fetched once more, dropped
    EXPECT_TRUE(host_.logs().Contains("the group Whole stays as it was"));
    EXPECT_EQ(testfiles::Read(Installed("w1.ab")), "w1 old");
    // Main does not wait for Whole. The saved version file therefore has to mix the new hash of
    // a.ab with the old ones of w1.ab and w2.ab, which the last check verifies.
    EXPECT_EQ(testfiles::Read(Installed("a.ab")), next["Main"]["a.ab"]);
    ExpectInstalledSetIsWhole();
}

TEST_F(ResourceUpdaterTest, HostileServersLeaveTheInstalledSetAsItWas) {
    Content next = kInstalled;
    next["Main"]["a.ab"] = BundleA("new");
    using Request = const httplib::Request&;
    using Response = httplib::Response&;
    // The streaming handlers keep this pointer to ask Stopping(). Without that check an endless
    // body would keep the server from shutting down.
    LoopbackServer* server = &server_;
    const struct {
        const char* what;
        std::function<void()> arrange;
        const char* log;
        // 64 << 20 is 67108864 bytes. The case of the fast endless body lowers it to 1 MiB so that
        // the limit is reached quickly.
        std::uint64_t bundleBytes = std::uint64_t{64} << 20;
    } cases[] = {
        {"404", [&] { server_.Handle("/android/v2/a.ab", [](Request, Response r) { r.status = 404; }); },
         "a.ab is dropped: the fetch failed"},
        {"500", [&] { server_.Handle("/android/v2/a.ab", [](Request, Response r) { r.status = 500; }); },
         "a.ab is dropped: the fetch failed"},
        {"body cut off half-way",
         [&] {
             server_.Handle("/android/v2/a.ab", [](Request, Response r) {
                 // The header promises 1000 bytes, but 4 are sent before the provider gives up, so
                 // the client sees a body shorter than announced.
                 r.set_content_provider(1000, "application/octet-stream",
                                        [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                            sink.write("half", 4);
                                            return false;
                                        });
             });
         },
         "a.ab is dropped: the fetch failed"},
        {"body that never ends",
         [&] {
             server_.Handle("/android/v2/a.ab", [server](Request, Response r) {
                 r.set_chunked_content_provider(
                     "application/octet-stream", [server](std::size_t, httplib::DataSink& sink) {
                         // Four bytes every 20 ms are at most about 400 bytes in 2 seconds. That
                         // stays far below the size limit, so the time limit is what has to end
                         // this fetch.
                         std::this_thread::sleep_for(std::chrono::milliseconds(20));
                         return !server->Stopping() && sink.write("more", 4);
                     });
             });
         },
         "a.ab is dropped: the fetch failed"},
        {"Content-Length of 2 GB",
         [&] {
             server_.Handle("/android/v2/a.ab", [server](Request, Response r) {
                 // 2 << 30 is 2147483648 bytes, 32 times the limit of 64 MiB.
                 r.set_content_provider(std::size_t{2} << 30, "application/octet-stream",
                                        [server](std::size_t, std::size_t, httplib::DataSink& sink) {
                                            static const std::string chunk(64 * 1024, 'x');
                                            return !server->Stopping() &&
                                                   sink.write(chunk.data(), chunk.size());
                                        });
             });
         },
         "a.ab is dropped: it is too large (over 64 MiB)"},
        {"endless body without a length, fast",
         [&] {
             server_.Handle("/android/v2/a.ab", [server](Request, Response r) {
                 r.set_chunked_content_provider("application/octet-stream",
                                                [server](std::size_t, httplib::DataSink& sink) {
                                                    // About 16 MB/s: past the limit at once, far from
                                                    // the engine's own in the 2 s time-out.
                                                    static const std::string chunk(16 * 1024, 'x');
                                                    // 64 chunks of 16 KiB make up 1 MiB, so the limit is
                                                    // passed after roughly 64 of these pauses, well
                                                    // inside the 2 seconds.
                                                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                                    return !server->Stopping() && sink.write(chunk.data(), chunk.size());
                                                });
             });
         },
         "a.ab is dropped: it is too large (over 1 MiB)", std::uint64_t{1} << 20},
        {"bundle redirected to another server",
         [&] {
             // The other server offers exactly the right bytes. Hash checks would accept them, so
             // the redirect itself has to be the reason for the drop.
             server_.Handle("/android/v2/a.ab", [&](Request, Response r) { r.set_redirect(other_.Url("/a.ab")); });
             other_.Serve("/a.ab", next["Main"]["a.ab"]);
         },
         "a.ab is dropped: the fetch failed"},
        {"wrong MD5", [&] { server_.Serve("/android/v2/a.ab", BundleA("tampered")); },
         "a.ab is dropped: MD5"},
        {"wrong CRC",
         [&] {
             VersionInfo file = Describe(next, "v2");
             // Flipping the lowest bit gives a wrong checksum while the MD5 stays right, so
             // nothing but the CRC comparison can catch it.
             file.ResGroups.Find("Main")->AssetBundles.Find("a.ab")->Crc ^= 1;
             server_.Serve("/android/Version.7.txt", file.ToJson());
         },
         "a.ab is dropped: CRC"},
        {"names that climb out",
         [&] {
             Content climbing = next;
             // The entry carries a correct hash for its bytes; the name is the one thing wrong
             // with it.
             climbing["Main"]["../../evil.ab"] = "evil";
             server_.Serve("/android/Version.7.txt", Describe(climbing, "v2").ToJson());
         },
         "would leave the download folder"},
        {"root version that climbs out",
         [&] { server_.Serve("/android/Version.7.txt", Describe(next, "..").ToJson()); },
         "cannot name a folder"},
        {"version file that is not JSON", [&] { server_.Serve("/android/Version.7.txt", "<html>"); },
         "gave no usable version file: it answered with a bad version file"},
        {"version file that is empty", [&] { server_.Serve("/android/Version.7.txt", ""); },
         "gave no usable version file: it answered with an empty version file"},
        {"version file that is an array", [&] { server_.Serve("/android/Version.7.txt", "[1, 2]"); },
         "gave no usable version file: it answered with a bad version file"},
        {"version file that redirects to itself",
         [&] {
             server_.Handle("/android/Version.7.txt", [](Request, Response r) { r.set_redirect("/android/Version.7.txt"); });
         },
         "gave no usable version file: it answered with a redirect loop"},
        {"version file that redirects to a file",
         [&] {
             server_.Handle("/android/Version.7.txt", [](Request, Response r) { r.set_redirect("file:///etc/hostname"); });
         },
         "gave no usable version file: it redirected to another server or to a file"},
        {"version file without a local group",
         [&] {
             // The installed set has the group Whole, so a version file without it does not cover
             // what is on the disk and has to be refused entirely.
             Content partial = next;
             partial.erase("Whole");
             server_.Serve("/android/Version.7.txt", Describe(partial, "v2").ToJson());
         },
         "it lacks the group Whole"},
        {"connection refused",
         [&] {
             std::string closed;
             {
                 // The server lives just long enough to be given a port. After the inner block
                 // nothing listens there, so a connection is refused.
                 LoopbackServer gone;
                 closed = gone.Url("/");
             }
             ConfigurationController::OverrideServer(closed);
         },
         "the resource server cannot be reached"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host_.logs().Clear();
        // The order matters: bodies and handlers go back to a healthy server first, and then the
        // case spoils its one part. Otherwise the handler of an earlier case would go on
        // answering, or this reset would undo what arrange did.
        Publish(next);
        server_.Handle("/android/v2/a.ab", nullptr);
        server_.Handle("/android/Version.7.txt", nullptr);
        c.arrange();
        ResourceUpdater::Limits limits{2.0f, 2.0f};
        limits.bundleBytes = c.bundleBytes;
        ASSERT_TRUE(Update(limits));
        EXPECT_TRUE(host_.logs().Contains(c.log));
        // This would be the engine's own size limit speaking. Its absence shows that the updater's
        // smaller limit ended the fetch first.
        EXPECT_FALSE(host_.logs().Contains("404 not find: " + server_.Url("/android/v2/a.ab") + " (Response too large"));
        ExpectUnchanged();
        // Staged files lie one folder deeper than installed ones, so "../../evil.ab" taken from
        // the staging folder would land here.
        EXPECT_FALSE(fs::exists(host_.dataDir() / "DownLoad" / "evil.ab"));
        // Checked after every case, although just one of them redirects to this server.
        EXPECT_EQ(other_.Hits("/a.ab"), 0);
        ConfigurationController::OverrideServer("");
    }
}

TEST_F(ResourceUpdaterTest, InterruptedSwapIsFinishedAndInterruptedFetchRemoved) {
    Content next = kInstalled;
    next["Main"]["b.ab"] = "b new";
    const VersionInfo remote = Describe(next, "v2");

    // A fetch that was killed: staged bytes without a journal go.
    testfiles::Write(fs::path(ResourceUpdater::StagingFolder()) / "b.ab", "b ne");
    ResourceUpdater::RecoverStaging();
    ExpectUnchanged();

    // A swap that was killed after its first rename: the journal finishes it.
    testfiles::Write(Installed("b.ab"), "b new");
    // The installed b.ab is already new while the saved version file still says v1, which is the
    // state between the rename and the recording.
    WriteJournal("b.ab", remote);
    ResourceUpdater::RecoverStaging();
    // The expected hash can come from nowhere but the journal, as nothing was published on the
    // server in this test.
    EXPECT_EQ(VersionManager::Instance().LoadVersionFileInDownloadPath()->GetAssetBundleHash("Main", "b.ab"),
              Md5("b new"));
    ExpectInstalledSetIsWhole();
}

TEST_F(ResourceUpdaterTest, AResumedSwapRecordsOnlyFilesThatAreTheNewOnes) {
    Content next = kInstalled;
    next["Main"]["b.ab"] = "b new";
    // The journal lists b.ab, but its staged file is gone and the installed one is still the old.
    WriteJournal("b.ab", Describe(next, "v2"));
    // The installed file still holds "bundle b", whose MD5 differs from that of "b new". Trusting
    // the journal's list alone would record a hash that no file on the disk has.
    ResourceUpdater::RecoverStaging();
    ExpectUnchanged();
}

TEST_F(ResourceUpdaterTest, AJournalThatNamesAPlaceOutsideTheFolderIsRefused) {
    const fs::path staging = ResourceUpdater::StagingFolder();
    const fs::path outside = host_.dataDir() / "outside.ab";
    const struct {
        const char* what;
        std::string file;
        std::optional<std::vector<std::string>> dependencies;
    } cases[] = {
        {"a name that climbs out", "../../../outside.ab", std::nullopt},
        {"an absolute name", outside.string(), std::nullopt},
        {"a bare ..", "..", std::nullopt},
        {"a dependency that climbs out", "b.ab", std::vector<std::string>{"../../../outside.ab"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Joining an absolute name drops the left side, so for that case too this path is the
        // outside file itself.
        testfiles::Write(staging / c.file, "b new");  // for a name that climbs out: the outside file
        // Has to come after the line above, which may just have written "b new" to the same place.
        testfiles::Write(outside, "not the game's");
        VersionInfo remote = Describe(kInstalled, "v2");
        VersionItemInfo& main = *remote.ResGroups.Find("Main");
        // The hash and checksum fit the staged bytes, so a refusal has to come from the name or
        // the dependency.
        main.Add(c.file, {c.file, c.dependencies, Md5("b new"), Crc("b new")});
        // Main already lists b.ab, so its entry is overwritten in place as well, which makes sure
        // that it carries the dependency under test.
        if (AssetBundleInfo* b = main.AssetBundles.Find("b.ab")) *b = {"b.ab", c.dependencies, Md5("b new"), Crc("b new")};
        WriteJournal(c.file, remote);
        ResourceUpdater::RecoverStaging();
        EXPECT_EQ(testfiles::Read(outside), "not the game's");
        ExpectUnchanged();
    }
}

TEST_F(ResourceUpdaterTest, AStagingFolderThatAnotherGameRemovedIsNotRecordedAsMoved) {
    Content next = kInstalled;
    next["Main"]["a.ab"] = BundleA("new");
    next["Main"]["b.ab"] = "b new";
    Publish(next);
    // Everything arrived and was checked; then the staging folder goes before the swap.
    ASSERT_TRUE(Update({2.0f, 2.0f}, [](const ResourceUpdater::Progress& progress) {
        // The test for a total above zero is needed because 0 of 0 would also count as complete,
        // and the folder would be removed before anything had arrived.
        if (progress.filesTotal > 0 && progress.filesDone == progress.filesTotal)
            fs::remove_all(ResourceUpdater::StagingFolder());
    }));
    // The log must not claim both bundles: with their staged files gone there was nothing left to
    // move.
    EXPECT_FALSE(host_.logs().Contains("2 of 2 bundle(s) updated"));
    ExpectUnchanged();
}

TEST_F(ResourceUpdaterTest, TheFoldersRenamedIntoAreSyncedBeforeTheVersionFile) {
    Content next = kInstalled;
    // a.ab goes directly into the download folder and the study cards into nested folders that are
    // new, so the order is checked on three levels.
    next["Main"]["a.ab"] = BundleA("new");
    next["WStudy"]["ui/pic/uistudy.ab"] = "study cards";
    Publish(next);
    {
        std::lock_guard lock(g_syncsMutex);
        g_syncs.clear();
    }
    g_recordSyncs = true;
    ASSERT_TRUE(Update());
    g_recordSyncs = false;
    ExpectInstalledSetIsWhole();

    // Recording is off by now, so a later fsync does not ask for this mutex while the test holds
    // it.
    std::lock_guard lock(g_syncsMutex);
    // Gives the position of the first sync of a path. A path that was not synced gives the size of
    // the list, which is past every real position, so the comparison below fails for it.
    const auto at = [](const std::string& path) {
        return std::find(g_syncs.begin(), g_syncs.end(), path) - g_syncs.begin();
    };
    // The recorded paths come from /proc with symbolic links resolved, so the expected ones have
    // to be resolved as well to compare equal.
    const fs::path download = fs::canonical(FilePathTools::persistentDataPath_Platform());
    // The sync is looked up by part of the temporary name, because the version file is synced
    // under that name before it is renamed into place.
    const auto version = std::find_if(g_syncs.begin(), g_syncs.end(), [](const std::string& path) {
        return path.find(".Version.txt.tmp") != std::string::npos;
    });
    ASSERT_NE(version, g_syncs.end());
    // A rename or a new folder is sure to survive a power cut once the folder that holds it is
    // synced. Were the version file written first, it could list bundles that are gone after a
    // restart.
    for (const fs::path& folder : {download / "ui" / "pic", download / "ui", download}) {
        SCOPED_TRACE(folder.string());
        EXPECT_LT(at(folder.string()), version - g_syncs.begin());
    }
}

TEST_F(ResourceUpdaterTest, NothingIsFetchedWhenTheDiskWouldKeepLessThanItsMargin) {
    Content next = kInstalled;
    next["Main"]["a.ab"] = BundleA("new");
    Publish(next);
    // Sets the resources up a second time, now with a margin in the settings. 1e15 MiB are about
    // 1e21 bytes, more than a 64-bit byte count can hold, so no disk can satisfy it.
    update::UseResources(host_.dataDir() / "Resources", Describe(kInstalled, "v1").ToJson(), "7", server_.Url("/"),
                         R"(, "UpdateFreeSpaceMarginMiB": 1e15)");
    // The limits have to be read after the settings were replaced, or they would still hold the
    // earlier margin. The two time limits are then cut to 2 seconds, as in the other tests.
    ResourceUpdater::Limits limits = ResourceUpdater::Limits::FromSettings();
    limits.versionSeconds = limits.fileSeconds = 2.0f;
    ASSERT_TRUE(Update(limits));
    EXPECT_EQ(server_.Hits("/android/v2/a.ab"), 0);
    EXPECT_TRUE(host_.logs().Contains("MiB free; nothing is fetched"));
    ExpectUnchanged();
}

}  // namespace
