/*
 * Exercises the static preference store against a real file in a temporary folder of its own.
 * Values normally go in through the setters, reach the file without an explicit save, and are read
 * back after a reload, which stands in for a restart. The damage tests write the file themselves
 * and then reload. A log listener collects the store's warnings, so tests can check that trouble
 * is reported once and that clean data causes none. Because the store is static, the fixture has
 * to point it at the new folder before each test body runs.
 */
#include "platform/prefs/PlayerPrefs.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

using platform::PlayerPrefs;

namespace {

class Prefs : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run side by side out of each
        // other's files.
        dir = std::filesystem::temp_directory_path() /
              ("motorace-prefs-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Debug::SetEchoToStderr(false);
        // Registered before the folder is set, so warnings raised while the store switches over
        // are caught as well. It captures this, so it must be removed before the fixture dies.
        listener = engine::Debug::AddListener([this](engine::LogType type, const std::string& line) {
            if (type != engine::LogType::Log) warnings.push_back(line);
        });
        PlayerPrefs::SetFolder(dir.string());
    }
    void TearDown() override {
        engine::Debug::RemoveListener(listener);
        std::filesystem::remove_all(dir);
    }
    std::string path() const { return (dir / "PlayerPrefs.txt").string(); }
    // Reads the raw bytes with no newline translation, so contents can be compared exactly. A
    // missing file gives an empty string.
    static std::string read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void write(const std::string& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    std::filesystem::path dir;
    // Every log line that is not of the plain Log type, in order of arrival.
    std::vector<std::string> warnings;
    int listener = 0;
};

TEST_F(Prefs, ValuesSurviveARestartWithoutAnExplicitSave) {
    PlayerPrefs::SetInt("isRequestNotification", 1);
    // The smallest int, written as a subtraction because 2147483648 does not fit in an int
    // literal.
    PlayerPrefs::SetInt("negative", -2147483647 - 1);
    PlayerPrefs::SetFloat("taichi_Threshold", 0.1f);
    PlayerPrefs::SetFloat("huge", 3.4028235e38f);
    PlayerPrefs::SetString("%%KEB%%", "{\"tournament\":2,\"round\":1}");
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("isRequestNotification"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("negative"), -2147483647 - 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("taichi_Threshold"), 0.1f);  // bit for bit
    EXPECT_EQ(PlayerPrefs::GetFloat("huge"), 3.4028235e38f);
    EXPECT_EQ(PlayerPrefs::GetString("%%KEB%%"), "{\"tournament\":2,\"round\":1}");
    // An empty string is a stored value: the key exists and the caller's default is not used.
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
    // Writes go through a temporary file beside the real one, and none may be left behind after
    // success.
    EXPECT_FALSE(std::filesystem::exists(path() + ".tmp"));
}

// The file keeps one entry per line with tabs between type, key and value, so tabs, line breaks
// and backslashes must be escaped in keys as well as values. A backslash followed by n must not
// come back as a line break, and a key starting with # must not be taken for a comment.
TEST_F(Prefs, AwkwardKeysAndTexts) {
    const std::vector<std::string> texts = {"tab\there", "line\nbreak", "back\\slash", "\\n literally",
                                            "cr\r", "GCMV%%%GGVJO$$$", "\xE6\x97\xA5\xE6\x9C\xAC", "# not a comment"};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        PlayerPrefs::SetString(texts[i], texts[i] + " value");
    }
    PlayerPrefs::Reload();
    for (const auto& t : texts) EXPECT_EQ(PlayerPrefs::GetString(t), t + " value") << t;
    EXPECT_TRUE(warnings.empty());
}

// A key holds one value of one type. The text "12" is not converted for GetInt, which returns the
// default -1, and setting an int replaces the text entirely.
TEST_F(Prefs, TypesAreKeptApart) {
    PlayerPrefs::SetString("k", "12");
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("k", 2.5f), 2.5f);
    PlayerPrefs::SetInt("k", 3);
    EXPECT_EQ(PlayerPrefs::GetString("k", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("absent", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetString("absent"), "");
}

// Neither deletion is followed by a save, so each must reach the file by itself.
TEST_F(Prefs, DeleteKeyAndDeleteAllSurviveARestart) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(Prefs, ADamagedLineIsSkippedAndTheRestKept) {
    const std::string damaged =
        "# motorace preferences\n"
        "i\tgood\t5\n"
        "i\tbad int\tfive\n"
        "x\tunknown type\t1\n"
        "no tabs at all\n"
        "s\tbad escape\t\\q\n"
        "i\tgood\t6\n"
        "\x01\x02\xff\n"
        "f\tratio\t0.25\r\n"
        "s\tlast\tno newline at the end";
    write(path(), damaged);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 5);  // the first of two lines for one key
    EXPECT_EQ(PlayerPrefs::GetFloat("ratio"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("last"), "no newline at the end");
    EXPECT_FALSE(PlayerPrefs::HasKey("bad int"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("6 damaged line"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("line 3"), std::string::npos) << warnings[0];

    // The damaged file is kept aside before the store rewrites it.
    EXPECT_EQ(read(path() + ".damaged"), damaged);
    // This set rewrites the main file, and the copy kept aside must not change with it.
    PlayerPrefs::SetInt("new", 1);
    EXPECT_EQ(read(path() + ".damaged"), damaged);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("new"), 1);
    EXPECT_EQ(warnings.size(), 1u);  // the rewritten file reads cleanly
}

TEST_F(Prefs, AFileOfNoiseGivesDefaults) {
    // The length is given explicitly because the first byte is zero, which would otherwise end the
    // string at once.
    write(path(), std::string("\x00\x89PNG\r\n\x1a\n\x00\x00", 11));
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("anything", 4), 4);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(path() + ".damaged"));
}

TEST_F(Prefs, AFailedWriteKeepsTheValueForALaterSave) {
    PlayerPrefs::SetInt("a", 1);
    // A directory in the place of the temporary file makes every write fail until it is removed.
    // The new value must stay readable in memory meanwhile.
    std::filesystem::create_directory(path() + ".tmp");
    PlayerPrefs::SetInt("a", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
    EXPECT_FALSE(PlayerPrefs::Save());
    // The failed set and the failed save give one warning between them, not one each.
    EXPECT_EQ(warnings.size(), 1u);
    std::filesystem::remove(path() + ".tmp");
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
}

TEST_F(Prefs, TheDefaultFolderIsTheAppDataFolderAndIsCreated) {
    const auto appDir = dir / "app" / "data";
    engine::Application::SetPersistentDataPath(appDir.string());
    // An empty folder name falls back to the application's persistent data path.
    PlayerPrefs::SetFolder("");
    EXPECT_EQ(PlayerPrefs::filePath(), (appDir / "PlayerPrefs.txt").string());
    // Removed after the folder was chosen, so the store has to create the missing folders when it
    // writes.
    std::filesystem::remove_all(dir / "app");
    PlayerPrefs::SetString("RodezeData", "{}");
    EXPECT_TRUE(std::filesystem::exists(appDir / "PlayerPrefs.txt"));
}

// Each thread writes only its own key, but all of them share one store and one file. Every key
// must end at 19, the last value its thread set, with no update lost to another thread's write.
TEST_F(Prefs, UseFromSeveralThreads) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 20; ++i) PlayerPrefs::SetInt("t" + std::to_string(t), i);
        });
    }
    for (auto& th : threads) th.join();
    PlayerPrefs::Reload();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(PlayerPrefs::GetInt("t" + std::to_string(t)), 19);
}

}  // namespace
