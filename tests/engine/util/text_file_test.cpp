/*
 * Tests whole-file reading and atomic replacement against a real temporary folder. A write must
 * either put the complete new content in place or leave the old entry as it was, with no temporary
 * file left over. Tests check this by reading the file back and counting folder entries, and they
 * match error texts against the path and the system's reason.
 */
#include "engine/util/text_file.hpp"
#include "tests/support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

class TextFileTest : public testing::Test {
protected:

    // Counts direct children only, so a leftover temporary file shows up as an extra entry under
    // whatever name it has.
    std::size_t EntriesInFolder() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }

    testsupport::TempDir temp_;
    const fs::path folder_ = temp_.Path();
};

TEST_F(TextFileTest, AtomicWriteCreatesThenReplacesAndLeavesNoTemporaryFile) {
    const fs::path path = folder_ / "Lv3.json";
    std::string error;
    ASSERT_TRUE(WriteTextFileAtomic(path, "first", &error)) << error;
    EXPECT_EQ(ReadTextFile(path, &error), "first");
    ASSERT_TRUE(WriteTextFileAtomic(path, "second, longer than the first", &error)) << error;
    EXPECT_EQ(ReadTextFile(path, &error), "second, longer than the first");
    ASSERT_TRUE(WriteTextFileAtomic(path, "", &error)) << error;
    // An empty file reads as a present, empty string, which differs from the empty optional of a
    // failed read.
    EXPECT_EQ(ReadTextFile(path, &error), "");
    EXPECT_EQ(EntriesInFolder(), 1u);
}

TEST_F(TextFileTest, FailedWriteKeepsTheOldFileAndSaysWhy) {
    const fs::path path = folder_ / "Lv3.json";
    std::string error;
    ASSERT_TRUE(WriteTextFileAtomic(path, "old", &error)) << error;
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    // Without write permission on the folder no entry can be created or renamed in it, while the
    // existing file stays readable for the last check.
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);

    EXPECT_FALSE(WriteTextFileAtomic(path, "new", &error));
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    EXPECT_EQ(ReadTextFile(path, &error), "old");
}

TEST_F(TextFileTest, FailedRenameLeavesNoTemporaryFileBehind) {
    // A non-empty folder in the way cannot be replaced by a file, even by root.
    const fs::path path = folder_ / "Lv3.json";
    fs::create_directories(path / "inside");
    std::string error;
    EXPECT_FALSE(WriteTextFileAtomic(path, "new", &error));
    EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(path / "inside"));
    // The one entry is the blocking folder itself.
    EXPECT_EQ(EntriesInFolder(), 1u);
}

TEST_F(TextFileTest, WriteIntoAMissingFolderFails) {
    std::string error;
    EXPECT_FALSE(WriteTextFileAtomic(folder_ / "nope" / "Lv3.json", "x", &error));
    EXPECT_NE(error.find("nope"), std::string::npos) << error;
}

TEST_F(TextFileTest, ReadErrorsNameThePath) {
    std::string error;
    EXPECT_FALSE(ReadTextFile(folder_ / "missing.json", &error));
    EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;

    // A folder can exist and still not be readable as text, so it gets its own message.
    EXPECT_FALSE(ReadTextFile(folder_, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

TEST_F(TextFileTest, ReadsBinaryBytesUnchanged) {
    // The explicit length is needed because the literal contains a zero byte, where the string
    // would otherwise end after "a".
    const std::string bytes("a\0b\r\n\xff", 6);
    std::string error;
    ASSERT_TRUE(WriteTextFileAtomic(folder_ / "bytes", bytes, &error)) << error;
    EXPECT_EQ(ReadTextFile(folder_ / "bytes", &error), bytes);
}

}  // namespace
}  // namespace engine
