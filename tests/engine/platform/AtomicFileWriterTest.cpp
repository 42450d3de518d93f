// The writer that puts every file the game writes in place whole or not at all.
#include "engine/platform/AtomicFileWriter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "support/TempDir.h"
#include "support/FileSizeLimit.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string, the same as an empty file.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Returning a set makes comparisons independent of directory order, and a leftover temporary shows
// as an extra name.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

TEST(AtomicFileWriter, ReplacesAFileWholeKeepingItsPermissionsAndLeavesNoTemporary) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "report.json";
    // The old contents are longer than the new, so overwriting in place without truncating would
    // leave a tail behind.
    WriteAll(file, "older and longer contents");
    ::chmod(file.c_str(), 0640);

    std::string error;
    ASSERT_TRUE(AtomicFileWriter::WriteWhole(file, "new", &error)) << error;
    EXPECT_EQ(ReadAll(file), "new");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits from st_mode and keeps the permission, set-id and sticky
    // bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"report.json"});
}

TEST(AtomicFileWriter, AnUnfinishedOrFailedWriteLeavesTheOlderFileAndNoTemporary) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "run.rec";
    WriteAll(file, "the older record");
    {
        // The inner scope destroys the writer without a Commit, which has to remove the temporary
        // and leave the target alone.
        AtomicFileWriter writer(file);
        ASSERT_TRUE(writer.ok()) << writer.error();
        ASSERT_TRUE(writer.Write("half a"));
        EXPECT_EQ(Names(dir.path()).size(), 2u) << "the temporary sits beside the target";
    }  // never committed
    EXPECT_EQ(ReadAll(file), "the older record");
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"run.rec"});

    // a full disk: the write fails, the failure is reported, the older file stays
    std::string error;
    {
        // The limit of 8 bytes is far below the 4096 being written, so the write fails partway.
        // The scope lifts the limit again before the checks that follow.
        testsupport::FileSizeLimit full(8);
        EXPECT_FALSE(AtomicFileWriter::WriteWhole(file, std::string(4096, 'x'), &error));
    }
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find("large"), std::string::npos) << error;  // EFBIG: "File too large"
    EXPECT_EQ(ReadAll(file), "the older record");
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"run.rec"});
}

TEST(AtomicFileWriter, RefusesWhatIsNotARegularFileAndCreatesNoFolder) {
    testsupport::TempDir dir;
    const fs::path outside = dir.path() / "outside.txt";
    WriteAll(outside, "keep me");
    fs::create_directory(dir.path() / "folder");
    fs::create_symlink(outside, dir.path() / "link");
    // The reason is a fragment expected in the error text, so each target must be refused for its
    // own cause and not just fail somehow.
    struct Case {
        const char* label;
        fs::path target;
        const char* reason;
    };
    const Case cases[] = {
        {"a missing folder", dir.path() / "no" / "such" / "x.png", "its folder"},
        {"a folder", dir.path() / "folder", "it is a folder"},
        {"a link", dir.path() / "link", "symbolic link"},
        {"a device", "/dev/full", "not a regular file"},
        {"a part that is a file", outside / "x.png", "not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        EXPECT_FALSE(AtomicFileWriter::WriteWhole(c.target, "bytes", &error));
        // The message has to name the path the caller passed, even when the trouble lies in one of
        // its parent folders.
        EXPECT_NE(error.find(c.target.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // This one file is both the link's target and the "folder" of the last case, so unchanged
    // contents cover both.
    EXPECT_EQ(ReadAll(outside), "keep me");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link"));
    EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"folder", "link", "outside.txt"}));
    EXPECT_TRUE(fs::is_empty(dir.path() / "folder"));
}

TEST(AtomicFileWriter, TwoWritersOfOneFileUseTheirOwnTemporariesAndTheLastCommitWins) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "program.bin";
    // Both writers are open before either commits, so a temporary name derived from the target
    // alone would make them collide.
    AtomicFileWriter first(file, AtomicFileWriter::Durability::Unsynced);
    AtomicFileWriter second(file, AtomicFileWriter::Durability::Unsynced);
    ASSERT_TRUE(first.Write("first"));
    ASSERT_TRUE(second.Write("second"));
    // The two names are both temporaries; the target does not exist until the first Commit.
    EXPECT_EQ(Names(dir.path()).size(), 2u);
    // The commits run in the reverse order of opening. The file ends as "first", which shows that
    // the time of the commit decides, not the time of opening or writing.
    ASSERT_TRUE(second.Commit());
    ASSERT_TRUE(first.Commit());
    EXPECT_EQ(ReadAll(file), "first");
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"program.bin"});
}

}  // namespace
}  // namespace engine
