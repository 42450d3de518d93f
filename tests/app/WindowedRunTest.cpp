/*
 * Runs the game in-process through RunGame, by default on SDL's offscreen video driver, and checks
 * exit codes, output and files. Flags are parsed into a CommandLine, a few frames are played, and
 * the picture written by --screenshot is checked for its size, its absence, or its bytes against
 * another run. The tests that need a picture skip where no window or OpenGL is to be had.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/platform/Log.h"
#include "support/TempDir.h"

namespace arena {
namespace {

// width and height from a PNG's header; zero when the file is not a PNG
std::pair<uint32_t, uint32_t> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A PNG starts with an 8-byte signature, then a 4-byte length and the name IHDR, which puts
    // the width at byte 16 and the height at byte 20. These 24 bytes are all that is needed.
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    // PNG numbers are big-endian: the bytes 0, 0, 1, 64 give 256 + 64 = 320. The cast keeps the
    // shift by 24 out of the sign bit of an int.
    auto be = [&](int at) {
        return static_cast<uint32_t>(h[at]) << 24 | h[at + 1] << 16 | h[at + 2] << 8 | h[at + 3];
    };
    return {be(16), be(20)};
}

TEST(WindowedRun, ScreenshotIsAPictureOfTheAskedSizeAndHeadlessRunsWriteNone) {
    // The final 0 keeps a video driver that is already set in the environment.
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
        // Set after parsing, so both cases carry the same flags, --screenshot among them, and
        // differ only in this switch.
        cl.headless = c.headless;
        std::ostringstream out, err;
        ASSERT_EQ(RunGame(cl, out, err), 0) << err.str();
        // A missing window is no error to RunGame, which still returns 0, so it has to be
        // recognised by its message.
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
        // There is no skip here: the refusal must come whether or not a window could be opened.
        EXPECT_EQ(RunGame(cl, out, err), 2) << out.str();
        EXPECT_NE(err.str().find("--screenshot " + c.file.string() + ": it cannot be written: " + c.reason),
                  std::string::npos)
            << err.str();
        EXPECT_EQ(out.str().find("Screenshot:"), std::string::npos) << out.str();
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "a")) << "no folder is made for a picture";
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "data")) << "refused before the data folder is touched";
    }
}

// Presses F1 `presses` times right after the first frame is on screen, the way the desktop
// sends a key, and returns the bytes of the picture of the fourth frame.
std::string ScreenshotAfterF1(const std::filesystem::path& folder, int presses) {
    // The program makes no folder for a picture, so it has to exist before the run.
    std::filesystem::create_directories(folder);
    const auto shot = folder / "shot.png";
    // The fixed seed, size and frame count let pictures from separate runs be compared byte for
    // byte.
    CommandLine cl = CommandLine::Parse({"--frames", "4", "--seed", "5", "--width", "320", "--height", "200",
                                         "--screenshot", shot.string(), "--data-dir", (folder / "data").string()});
    // RunGame does not return until its frames are done, so the keys must be sent from within the
    // run. The log line about the first frame serves as the signal.
    const int id = engine::Log::Subscribe([presses](engine::LogType, const std::string& message) {
        if (message.rfind("window: first frame on screen", 0) != 0) return;
        for (int i = 0; i < presses; ++i) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_F1;
            e.key.keysym.scancode = SDL_SCANCODE_F1;
            // SDL copies the event into its queue, so the local variable may go out of scope.
            SDL_PushEvent(&e);
        }
    });
    std::ostringstream out, err;
    const int code = RunGame(cl, out, err);
    // Left subscribed, this handler would press F1 in later runs too.
    engine::Log::Unsubscribe(id);
    EXPECT_EQ(code, 0) << err.str();
    if (out.str().find("No window") != std::string::npos || out.str().find("No OpenGL") != std::string::npos)
        return {};
    std::ifstream in(shot, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(WindowedRun, F1ShowsTheOnScreenLogAndASecondPressHidesItAgain) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    testsupport::TempDir dir;
    // The run without a key press is the reference for both others, and an empty result from it
    // tells that there is no window.
    const std::string none = ScreenshotAfterF1(dir.path() / "none", 0);
    if (none.empty()) GTEST_SKIP() << "no window here";
    const std::string shown = ScreenshotAfterF1(dir.path() / "shown", 1);
    const std::string hidden = ScreenshotAfterF1(dir.path() / "hidden", 2);
    EXPECT_NE(shown, none) << "F1 did not show the log";
    EXPECT_EQ(hidden, none) << "a second F1 did not hide the log";
}

}  // namespace
}  // namespace arena
