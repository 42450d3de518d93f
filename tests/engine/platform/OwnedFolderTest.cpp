/*
 * Runs OwnedFolder against real files, links and pipes to pin down how it classifies relative
 * paths and where it creates folders. Each test sets up a data folder and a second folder outside
 * it, with links leading from the first to the second, so a link that was followed would show in
 * the result.
 */
#include "engine/platform/OwnedFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(OwnedFolder, LooksAtEveryPartWithoutFollowingLinks) {
    testsupport::TempDir data, elsewhere;
    std::ofstream(data.path() / "prefs.sqlite") << "x";
    std::ofstream(elsewhere.path() / "secret") << "x";
    fs::create_directories(data.path() / "analytics");
    fs::create_symlink(elsewhere.path(), data.path() / "shader-cache");
    fs::create_symlink(elsewhere.path() / "secret", data.path() / "analytics" / "link.jsonl");
    ::mkfifo((data.path() / "pipe").c_str(), 0600);
    const OwnedFolder owned(data.path());
    struct Case {
        const char* relative;
        OwnedFolder::Kind kind;
        const char* problem;
    };
    using K = OwnedFolder::Kind;
    // Paths are judged part by part. In "shader-cache/secret" the link is the first part, so the
    // answer is Other although the target exists, and the text adds "not a folder" because another
    // part follows. "gifs/a.gif" is Absent although its parent is missing too.
    const Case cases[] = {
        {"prefs.sqlite", K::RegularFile, ""},
        {"analytics", K::Folder, ""},
        {"gifs/a.gif", K::Absent, ""},
        {"analytics/none.jsonl", K::Absent, ""},
        {"analytics/link.jsonl", K::Other, "is a symbolic link"},
        {"shader-cache", K::Other, "is a symbolic link"},
        {"shader-cache/secret", K::Other, "is a symbolic link, not a folder"},
        {"prefs.sqlite/x", K::Other, "is a file, not a folder"},
        {"pipe", K::Other, "device, pipe or socket"},
        {"../elsewhere", K::Other, "leaves the folder"},
        {"/etc/passwd", K::Other, "leaves the folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        std::string problem;
        EXPECT_EQ(owned.Inspect(c.relative, &problem), c.kind) << problem;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

TEST(OwnedFolder, MakesMissingFoldersButNeverThroughALink) {
    testsupport::TempDir data, elsewhere;
    fs::create_symlink(elsewhere.path(), data.path() / "gifs");
    const OwnedFolder owned(data.path());
    std::string problem;
    // One call has to make all three missing levels.
    EXPECT_TRUE(owned.MakeFolders("a/b/c", &problem)) << problem;
    EXPECT_EQ(owned.Inspect("a/b/c"), OwnedFolder::Kind::Folder);
    EXPECT_TRUE(owned.MakeFolders("a/b", &problem)) << "an existing folder is fine";

    // "gifs" links to a folder that exists, so an ordinary recursive create would follow it and
    // put "2026" into elsewhere.
    EXPECT_FALSE(owned.MakeFolders("gifs/2026", &problem));
    EXPECT_NE(problem.find("symbolic link"), std::string::npos) << problem;
    EXPECT_TRUE(fs::is_empty(elsewhere.path())) << "nothing made through the link";
}

}  // namespace
}  // namespace engine
