/*
 * Checks which calls Cursor::SetCursor makes on the current CursorDevice, and in what order. A
 * recording device takes the platform's place and turns each call into a string, so a test
 * compares whole call sequences and also notices calls that should not happen. CursorRig installs
 * that device and puts the previous one back, while the headless test runs with no device at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/platform/CursorDevice.h"
#include "engine/ui/Cursor.h"
#include "support/LogCapture.h"

namespace engine {
namespace {

/// Records what reaches the platform, one line per call.
class RecordingCursor final : public CursorDevice {
public:
    std::vector<std::string> calls;
    bool refuse = false;
    bool Show(const CursorImage& image, int x, int y, CursorMode mode) override {
        calls.push_back("show " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                        " at " + std::to_string(x) + "," + std::to_string(y) +
                        (mode == CursorMode::ForceSoftware ? " soft" : ""));
        return !refuse;
    }
    void ShowSystem() override { calls.push_back("system"); }
};

struct CursorRig {
    Engine engine;
    RecordingCursor device;
    CursorDevice* before = nullptr;
    CursorRig() {
        // Cursor is used through static calls, so cached pictures could otherwise carry over from
        // an earlier test.
        Cursor::ClearCache();
        before = CursorDevice::SetCurrent(&device);
    }
    // The destructor body runs before the members are destroyed, so the device is uninstalled
    // while it still exists.
    ~CursorRig() { CursorDevice::SetCurrent(before); }
};

TEST(CursorCalls, APictureReachesTheDeviceOnceAndAnEmptyPathRestoresTheSystemCursor) {
    CursorRig rig;
    Cursor::SetCursor("Sprites/Cursor", Vector2(1, 1), CursorMode::Auto);
    Cursor::SetCursor("Sprites/Cursor", Vector2(1, 1), CursorMode::Auto);  // shown already
    // The same picture at another point and in another mode counts as a change and reaches the
    // device again.
    Cursor::SetCursor("Sprites/Cursor", Vector2(4, 2), CursorMode::ForceSoftware);
    Cursor::SetCursor("", Vector2(), CursorMode::Auto);
    Cursor::SetCursor("", Vector2(), CursorMode::Auto);
    Cursor::SetCursor("Sprites/Cursor", Vector2(1, 1), CursorMode::Auto);
    EXPECT_EQ(rig.device.calls,
              (std::vector<std::string>{"show 32x32 at 1,1", "show 32x32 at 4,2 soft", "system",
                                        "show 32x32 at 1,1"}));
}

TEST(CursorCalls, AnUnreadableOrRefusedPictureFallsBackToTheSystemCursor) {
    CursorRig rig;
    testsupport::LogCapture log;
    Cursor::SetCursor("Sprites/NoSuchCursor", Vector2(), CursorMode::Auto);
    Cursor::SetCursor("Sprites/NoSuchCursor", Vector2(), CursorMode::Auto);
    EXPECT_EQ(rig.device.calls, (std::vector<std::string>{"system"}));
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains("NoSuchCursor.png")) << "the error names the file";

    // Only the record is emptied. The system cursor is still the last thing shown, yet the refused
    // picture below ends in a fresh system call.
    rig.device.calls.clear();
    rig.device.refuse = true;
    Cursor::SetCursor("Sprites/Cursor", Vector2(), CursorMode::Auto);
    EXPECT_EQ(rig.device.calls, (std::vector<std::string>{"show 32x32 at 0,0", "system"}));
}

TEST(CursorCalls, WithoutADeviceNothingHappens) {
    Engine engine;
    CursorDevice* before = CursorDevice::SetCurrent(nullptr);
    testsupport::LogCapture log;
    Cursor::SetCursor("Sprites/NoSuchCursor", Vector2(), CursorMode::Auto);
    EXPECT_TRUE(log.lines.empty()) << "headless, no picture is read";
    CursorDevice::SetCurrent(before);
}

}  // namespace
}  // namespace engine
