#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "support/TempDir.h"

namespace arena {
namespace {

// width and height from a PNG's header; zero when the file is not a PNG
std::pair<uint32_t, uint32_t> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    auto be = [&](int at) {
        return static_cast<uint32_t>(h[at]) << 24 | h[at + 1] << 16 | h[at + 2] << 8 | h[at + 3];
    };
    return {be(16), be(20)};
}

TEST(WindowedRun, ScreenshotIsAPictureOfTheAskedSizeAndHeadlessRunsWriteNone) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    testsupport::TempDir dir;
    struct Case {
        const char* label;
        bool headless;
        bool written;
    };
    for (const Case c : {Case{"windowed", false, true}, Case{"headless", true, false}}) {
        SCOPED_TRACE(c.label);
        const auto shot = dir.path() / (std::string(c.label) + ".png");
        CommandLine cl = CommandLine::Parse({"--frames", "3", "--width", "320", "--height", "200", "--screenshot",
                                             shot.string(), "--data-dir", (dir.path() / "data").string()});
        cl.headless = c.headless;
        std::ostringstream out, err;
        ASSERT_EQ(RunGame(cl, out, err), 0) << err.str();
        if (out.str().find("No window") != std::string::npos || out.str().find("No OpenGL") != std::string::npos)
            GTEST_SKIP() << out.str();
        EXPECT_EQ(std::filesystem::exists(shot), c.written) << out.str();
        if (c.written) {
            EXPECT_EQ(PngSize(shot), std::make_pair(320u, 200u));
            EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "log.txt")) << "windowed runs keep a log";
        }
    }
}

TEST(WindowedRun, AScreenshotThatCannotBeWrittenStopsTheStartNamingItAndMakesNoFolder) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    testsupport::TempDir dir;
    struct Case {
        std::filesystem::path file;
        std::string reason;
    };
    const Case cases[] = {
        {"/dev/full", "it is not a regular file"},
        {dir.path() / "a" / "b" / "shot.png", "its folder " + (dir.path() / "a" / "b").string() + " does not exist"},
        {dir.path(), "it is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        CommandLine cl = CommandLine::Parse({"--frames", "2", "--width", "320", "--height", "200", "--screenshot",
                                             c.file.string(), "--data-dir", (dir.path() / "data").string()});
        std::ostringstream out, err;
        EXPECT_EQ(RunGame(cl, out, err), 2) << out.str();
        EXPECT_NE(err.str().find("--screenshot " + c.file.string() + ": it cannot be written: " + c.reason),
                  std::string::npos)
            << err.str();
        EXPECT_EQ(out.str().find("Screenshot:"), std::string::npos) << out.str();
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "a")) << "no folder is made for a picture";
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "data")) << "refused before the data folder is touched";
    }
}

}  // namespace
}  // namespace arena
