/*
 * Checks that preferences are written to a JSON file as they are set, and what happens when that
 * file is damaged, unreadable or cut off by a killed process. The fixture gives each test its own
 * folder, log capture and runtime. Most tests set values and call Prefs::Open again on the same
 * path, which drops the state in memory and loads the file as a new start would. The kill test
 * forks a writer and inspects the file it leaves behind.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Runtime.h"

namespace fs = std::filesystem;

namespace {

class PrefsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep runs that go on side by side out of each other's
        // folder. Removing it first clears what an aborted run with the same id may have left.
        dir = fs::temp_directory_path() / ("kids_prefs_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "prefs.json").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    // Declared before the runtime, so it is already capturing when the runtime is built and still
    // there when it is torn down.
    engine::LogCapture logs;
    engine::Runtime runtime;  // the preferences state is the runtime's own
    fs::path dir;
    std::string file;
};

TEST_F(PrefsFile, ValuesAreWrittenThroughAndReadBack) {
    engine::Prefs::Open(file);
    engine::Prefs::SetInt("IsShowPrivacy", 1);
    engine::Prefs::SetString("LocalData", "{\"level\":3}");
    engine::Prefs::SetString("Gone", "x");
    engine::Prefs::DeleteKey("Gone");

    // Read straight from disk with no save or close call in between, which shows that each set and
    // delete is written at once.
    std::ifstream in(file);
    nlohmann::json onDisk = nlohmann::json::parse(in);
    EXPECT_EQ(onDisk["IsShowPrivacy"], 1);
    EXPECT_FALSE(onDisk.contains("Gone"));

    engine::Prefs::Open(file);  // as a fresh start would
    EXPECT_EQ(engine::Prefs::GetInt("IsShowPrivacy"), 1);
    EXPECT_EQ(engine::Prefs::GetString("LocalData"), "{\"level\":3}");
    EXPECT_FALSE(engine::Prefs::HasKey("Gone"));
    EXPECT_EQ(engine::Prefs::GetInt("LocalData", 7), 7);  // a string is not an int
    EXPECT_EQ(engine::Prefs::GetString("Missing", "dflt"), "dflt");
    // Saving must leave no temporary file beside the real one.
    for (const auto& entry : fs::directory_iterator(dir)) EXPECT_EQ(entry.path().filename(), "prefs.json");
}

TEST_F(PrefsFile, UnreadableFileGivesEmptyPrefsAndAWarning) {
    for (const char* content : {"{not json", "[1, 2]", ""}) {
        std::ofstream(file) << content;
        logs.Clear();
        engine::Prefs::Open(file);
        EXPECT_FALSE(engine::Prefs::HasKey("anything"));
        // One warning per open. The log is cleared on each pass, so the count does not add up over
        // the contents.
        EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "Prefs"), 1) << content;
        engine::Prefs::SetInt("after", 2);  // and it is usable again
        engine::Prefs::Open(file);
        EXPECT_EQ(engine::Prefs::GetInt("after"), 2);
    }
}

TEST_F(PrefsFile, AFileThatDoesNotParseIsKeptAsADatedBadCopyTheNewestThree) {
    const std::vector<std::string> contents = {"{\"LocalData\": \"half", "garbage\x01", "[1]", "{\"a\":"};
    for (std::size_t i = 0; i < contents.size(); ++i) {
        std::ofstream(file) << contents[i];
        engine::Prefs::Open(file);
        EXPECT_FALSE(engine::Prefs::HasKey("LocalData"));
        // Saving works after a file that did not parse, because its content has been set aside
        // first. A file that could not be read at all refuses saves instead.
        EXPECT_TRUE(engine::Prefs::SetInt("after", 1));
    }
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name == "prefs.json") continue;
        EXPECT_TRUE(name.starts_with("prefs.json.2") && name.ends_with(".bad")) << name;
        std::ifstream in(entry.path());
        kept.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Directory iteration has no fixed order, so both lists are sorted before they are compared.
    std::sort(kept.begin(), kept.end());
    // Four bad files were opened and three copies are kept, so the first content is the one that
    // must be gone.
    std::vector<std::string> newest(contents.begin() + 1, contents.end());
    std::sort(newest.begin(), newest.end());
    EXPECT_EQ(kept, newest);
}

TEST_F(PrefsFile, AFileThatCannotBeReadIsNeverSavedOver) {
    // A folder in the file's place reads as an I/O error would.
    fs::create_directories(file);
    // Gives the folder content, so the end of the test can tell that neither the set nor the
    // delete removed or replaced it.
    std::ofstream(fs::path(file) / "inside") << "the parent's data";
    engine::Prefs::Open(file);
    EXPECT_FALSE(engine::Prefs::HasKey("IsShowPrivacy"));
    logs.Clear();
    EXPECT_FALSE(engine::Prefs::SetInt("IsShowPrivacy", 1));
    EXPECT_EQ(engine::Prefs::GetInt("IsShowPrivacy"), 1);  // this run still has it
    EXPECT_FALSE(engine::Prefs::DeleteAll());
    // One error for the refused SetInt and one for the refused DeleteAll. The log was cleared
    // after Open, so its messages are not counted.
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "could not be read"), 2);
    EXPECT_TRUE(fs::is_regular_file(fs::path(file) / "inside"));
}

TEST_F(PrefsFile, DefaultFileFollowsThePersistentDataPath) {
    engine::Application::SetPersistentDataPath(dir.string());
    engine::Prefs::Open("");
    engine::Prefs::SetInt("k", 4);
    EXPECT_EQ(engine::Prefs::FilePath(), file);
    EXPECT_TRUE(fs::exists(file));
    engine::Application::SetPersistentDataPath((dir / "other").string());
    // Changing the path is enough to switch files: the key saved under the old path is gone
    // without another Open.
    EXPECT_FALSE(engine::Prefs::HasKey("k"));
    engine::Application::SetPersistentDataPath("");
}

// A writer process dies at a random moment; the file must hold one complete earlier state.
TEST_F(PrefsFile, PreferencesSurviveAKillBetweenTwoWrites) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "WebAssembly has no process to fork and kill";
#endif
    // A fixed seed gives the same sequence of delays on each run; the moment of the kill still
    // varies with the machine.
    std::mt19937 rng(12345);
    for (int round = 0; round < 6; ++round) {
        // Without this, the wait below would be satisfied by the previous round's file before the
        // new child had written anything.
        fs::remove(file);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child stays in its endless loop until it is killed, so it does not go on to run the
        // assertions or the fixture's teardown, which would delete the folder under the parent.
        if (child == 0) {
            engine::Log::SetStderrEnabled(false);
            engine::Prefs::Open(file);
            for (int i = 1;; ++i) {
                engine::Prefs::SetInt("counter", i);
                // Length and letter both follow from i, so the text tells which pass wrote it: i =
                // 27 gives 127 times 'b'.
                engine::Prefs::SetString("payload",
                                         std::string(static_cast<size_t>(100 + i % 900), 'a' + i % 26));
                engine::Prefs::SetInt("check", i);
            }
        }
        // A loaded machine may start the child late: kill it only once it has written something.
        for (int waited = 0; !fs::exists(file) && waited < 10000; waited += 5)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + rng() % 80));
        kill(child, SIGKILL);
        int status = 0;
        // Collects the child and makes sure it is gone before the file is read. The status must
        // show death by a signal, not an exit of its own.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        ASSERT_TRUE(fs::exists(file)) << "round " << round;
        std::ifstream in(file);
        // With exceptions off, a parse error yields a discarded value, so a torn file fails the
        // assertion below and does not throw.
        nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(state.is_discarded()) << "round " << round;
        int counter = state.value("counter", 0);
        int check = state.value("check", 0);
        ASSERT_GT(counter, 0);
        // Either all three writes of step `counter` landed, or the last one is missing.
        EXPECT_TRUE(check == counter || check == counter - 1) << counter << " vs " << check;
        // Missing when the kill came after the very first counter write.
        if (state.contains("payload")) {
            // The payload is written after the counter, so it may lag by one. With counter 5, a
            // length of 105 means pass 5; any other length is checked against pass 4, which is 104
            // times 'e'.
            int step = state["payload"].get<std::string>().size() == static_cast<size_t>(100 + counter % 900)
                           ? counter
                           : counter - 1;
            EXPECT_EQ(state["payload"], std::string(static_cast<size_t>(100 + step % 900), 'a' + step % 26));
        }
    }
}

}  // namespace

TEST_F(PrefsFile, TextThatIsNotUtf8IsStoredWithoutFailing) {
    engine::Prefs::Open(file);
    // The bytes 0xff and 0xfe do not occur in valid UTF-8, and the JSON library's default dump
    // throws on them. The later key proves that saving still works and the file still parses; the
    // stored text itself is not compared.
    engine::Prefs::SetString("name", std::string("ok\xff\xfe", 4));
    engine::Prefs::SetInt("after", 7);
    engine::Prefs::Open(file);
    EXPECT_EQ(engine::Prefs::GetInt("after"), 7);
    EXPECT_TRUE(engine::Prefs::HasKey("name"));
}
