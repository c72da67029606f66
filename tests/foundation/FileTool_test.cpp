/*
 * Checks reading and writing of line lists and raw loading against real files in a temporary
 * folder made for each test. Files are prepared and inspected byte for byte with the fixture's own
 * helpers, so FileTool's reading is not used to vouch for its writing. The sleep function and the
 * log are replaced by counters, which makes retries and warnings visible without real waiting.
 */
#include "foundation/FileTool.h"

#include "engine/core/Debug.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

class FileToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random suffix keeps test processes running at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("motorace_filetool_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
        engine::Debug::SetEchoToStderr(false);
        logId_ = engine::Debug::AddListener([this](engine::LogType type, const std::string& line) {
            if (type == engine::LogType::Warning) warnings.push_back(line);
        });
        // Stands in for the pause between write attempts, so sleeps counts the retries.
        FileTool::SetSleepFunction([this](std::chrono::milliseconds) { ++sleeps; });
    }
    void TearDown() override {
        // The installed function and the log listener both capture this fixture, so they must be
        // removed before it is destroyed.
        FileTool::SetSleepFunction(nullptr);
        engine::Debug::RemoveListener(logId_);
        engine::Debug::SetEchoToStderr(true);
        std::error_code ec;
        // The overload with an error code does not throw, so a failed cleanup cannot fail the
        // test.
        fs::remove_all(dir_, ec);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    void WriteRaw(const std::string& name, const std::string& bytes) const {
        // Binary mode stops the platform from translating line ends, which the tests compare
        // exactly.
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string ReadRaw(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::size_t FilesInDir() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++n;
        return n;
    }

    fs::path dir_;
    int logId_ = 0;
    int sleeps = 0;
    std::vector<std::string> warnings;
};

}  // namespace

TEST_F(FileToolTest, ReadsLinesOfEachForm) {
    struct Case {
        const char* bytes;
        Lines lines;
    };
    // A line ends at \n, and a \r directly before it is dropped, while a \r elsewhere stays in the
    // text. Empty lines at the end are removed, but one line always remains: both an empty file
    // and "\n\n" give a single empty string. A leading UTF-8 byte order mark is not part of the
    // first line.
    const Case cases[] = {
        {"a\r\nb\r\nc\r\n", {"a", "b", "c"}},
        {"", {""}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\nb\n\n\n", {"a", "b"}},
        {"\xEF\xBB\xBFheader\r\nrow", {"header", "row"}},
        {"lone\rcarriage\r\n", {"lone\rcarriage"}},
        {"\n\n", {""}},
    };
    for (const auto& c : cases) {
        WriteRaw("in.txt", c.bytes);
        auto lines = FileTool::File2List(Path("in.txt"));
        ASSERT_TRUE(lines.has_value()) << c.bytes;
        EXPECT_EQ(*lines, c.lines) << c.bytes;
    }
}

TEST_F(FileToolTest, UnreadableFileGivesNone) {
    EXPECT_FALSE(FileTool::File2List(Path("missing.txt")).has_value());
    // A folder exists but cannot be read as a file, so it gives no list, just like a missing path.
    EXPECT_FALSE(FileTool::File2List(dir_.string()).has_value());
}

TEST_F(FileToolTest, WrittenListReadsBackWithoutTrailingEmptyLines) {
    const Lines list = {"first", "", "third, with comma", "", ""};
    ASSERT_TRUE(FileTool::List2File(Path("out.txt"), list));
    // Each of the five entries is written with its own \r\n, including the two empty ones at the
    // end. Reading drops those two, so a list with trailing empty entries does not survive the
    // round trip unchanged.
    EXPECT_EQ(ReadRaw("out.txt"), "first\r\n\r\nthird, with comma\r\n\r\n\r\n");
    EXPECT_EQ(FileTool::File2List(Path("out.txt")), (Lines{"first", "", "third, with comma"}));

    // Overwriting replaces the whole file and leaves no temporary file behind.
    ASSERT_TRUE(FileTool::List2File(Path("out.txt"), Lines{"short"}));
    EXPECT_EQ(ReadRaw("out.txt"), "short\r\n");
    EXPECT_EQ(FilesInDir(), 1u);
    EXPECT_EQ(sleeps, 0);
}

TEST_F(FileToolTest, LastingWriteFailuresGiveUpAtOnceWithALogLine) {
    // A folder that does not exist, and a path that is a folder: no retry can cure either.
    for (const std::string& path : {Path("no/such/folder/out.txt"), dir_.string()}) {
        warnings.clear();
        sleeps = 0;
        EXPECT_FALSE(FileTool::List2File(path, Lines{"x"})) << path;
        EXPECT_EQ(sleeps, 0) << path;
        EXPECT_EQ(warnings.size(), 1u) << path;
    }
    // The failed write to the folder's own path must not have replaced or removed the folder.
    EXPECT_TRUE(fs::is_directory(dir_));
}

TEST_F(FileToolTest, LoadReadsBytesAndText) {
    // The length is given because the literal contains a zero byte, at which a plain conversion to
    // std::string would stop after "a".
    WriteRaw("blob.bin", std::string("a\0b", 3));
    auto r = FileTool::Load(Path("blob.bin"));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.bytes, (std::vector<std::uint8_t>{'a', 0, 'b'}));
    EXPECT_EQ(r.text, std::string("a\0b", 3));

    auto missing = FileTool::Load(Path("missing.bin"));
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.bytes.empty());
}
