/*
 * Runs a GifManager inside a real engine, with a null render device, and checks what shows from
 * outside: analytics events, the wait window, the shared notice and the written GIF. The fixture
 * feeds all of these into one Journal, so a test can compare their relative order as a single list
 * of strings. A save spans several frames: the request, a frame for the recorder, a blocking wait
 * for the save, then more frames that bring the result back to the main thread. Tests step the
 * engine by hand in that order, and journal indices keep growing through a test because nothing
 * clears the list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Screen.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/BaseAnalyticsManager.h"
#include "services/gif/GifManager.h"
#include "support/GifDecode.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace arena;

namespace {

/// Everything the manager does that a user or the publisher would see, with the thread it ran on.
struct Journal {
    std::mutex mutex;
    std::vector<std::string> lines;
    // Sticky: one line added from another thread sets it for the rest of the test, so a single
    // check at the end covers the lines added before it.
    bool offMainThread = false;
    std::thread::id main = std::this_thread::get_id();
    void Add(std::string line) {
        std::lock_guard lock(mutex);
        offMainThread = offMainThread || std::this_thread::get_id() != main;
        lines.push_back(std::move(line));
    }
};

class JournalBackEnd : public BaseAnalyticsManager {
public:
    // Must be set before the first event, since SendEvent dereferences it without a check.
    Journal* journal = nullptr;
    void SendEvent(const AnalyticsEvent& e) override { journal->Add("analytics " + e.Name); }
};

class GifSharing : public ::testing::Test {
protected:
    // The members, engine included, exist before this body runs. The data folder, screen size,
    // render device and tagged camera are set up before the GifManager is added, so its first
    // activation finds them in place.
    GifSharing() {
        engine::Application::SetDataFolder(dataDir.path());
        engine::Screen::SetSize(640, 480);
        engine::RenderSystem::Get().Attach(engine::RenderDevice::CreateNull());
        auto* cam = engine::GameObject::Create("Camera");
        cam->set_tag("MainCamera");
        cam->AddComponent<engine::Camera>();
        registry = engine::GameObject::Create("GM")->AddComponent<GameManager>();
        auto* analytics = registry->AddManager<AnalyticsManager>();
        analytics->AddManager<JournalBackEnd>()->journal = &journal;
        gif = registry->gameObject()->AddComponent<GifManager>();
        gif->OnWaitWindow.Subscribe([this](bool open, const std::string& text) {
            journal.Add(open ? "window open: " + text : "window closed");
        });
        // Reads the name while the callback runs, so the line holds the path as it stood when the
        // notice was raised.
        gif->OnGifSavedAndShared.Subscribe([this] { journal.Add("shared " + gif->lastSavedGifName()); });
    }
    ~GifSharing() override {
        engine::RenderSystem::Get().Detach();
        engine::Application::SetDataFolder({});
    }
    // Returns a copy made under the lock, so a test can compare it while the journal is still open
    // to new lines.
    std::vector<std::string> Lines() {
        std::lock_guard lock(journal.mutex);
        return journal.lines;
    }
    /// Steps frames until the recorder has no save running and `frames` more have passed.
    void Settle(int frames = 20) {
        // The first step moves a requested save past its preparation, and only then is there
        // something to wait for. The default 20 further frames at 1/60 s are about 0.33 s, enough
        // for the 0.1 s final delay.
        engine.Step();
        gif->currentRecorder()->WaitForSaves();
        engine.Step(frames);
    }

    // Declared before the engine and so destroyed after it: the folder is still there while the
    // engine shuts down.
    testsupport::TempDir dataDir;
    engine::Engine engine;
    Journal journal;
    GameManager* registry = nullptr;
    GifManager* gif = nullptr;
};

}  // namespace

TEST_F(GifSharing, ShareRunsInTheOrderAUserSeesAndOnlyOnTheMainThread) {
    ASSERT_NE(gif->currentRecorder(), nullptr) << "the recorder joins on first activation";
    EXPECT_EQ(gif->currentRecorder()->gameObject(), gif->gameObject());
    gif->StartGif();
    // 120 frames at 1/60 s give two seconds of recording, which is where the 24 GIF frames below
    // come from.
    engine.Step(120);
    gif->SaveAndShareGif();
    // No frame has run since the request, so both lines must come from within the SaveAndShareGif
    // call itself.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"analytics share:replay:started",
                                                 "window open: VimboCore.Gif.Share.Wait"}));
    engine.Step();
    gif->currentRecorder()->WaitForSaves();
    engine.Step();  // the file name reaches the main thread
    const double handedBack = engine::Time::time();
    // The loop ends at the first new line, or after one second of engine time so that a lost
    // completion fails the test instead of hanging it.
    const size_t before = Lines().size();
    while (Lines().size() == before && engine::Time::time() < handedBack + 1) engine.Step();
    EXPECT_GE(engine::Time::time() - handedBack, 0.1 - 1e-6) << "the final step waits 0.1 s";

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 5u);
    // rfind with position 0 is a starts-with test; the rest of the file name is left open.
    EXPECT_EQ(lines[2].rfind("shared " + (dataDir.path() / "gifs").string(), 0), 0u) << lines[2];
    EXPECT_EQ(lines[3], "window closed");
    EXPECT_EQ(lines[4], "analytics share:replay:completed");
    EXPECT_FALSE(journal.offMainThread);

    testsupport::DecodedGif decoded;
    std::string why;
    ASSERT_TRUE(testsupport::DecodeGif(gif->lastSavedGifName(), decoded, why)) << why;
    EXPECT_EQ(decoded.width, 400);
    EXPECT_EQ(decoded.height, 400);
    EXPECT_EQ(decoded.frames.size(), 24u);  // two seconds at 12 fps
    // In the GIF looping extension a repeat count of 0 means repeat forever.
    EXPECT_TRUE(decoded.loops && decoded.repeat == 0);
    ASSERT_TRUE(gif->LastGifFrames().has_value());
    // recording went on after the save, oldest frames first
    EXPECT_EQ(gif->LastGifFrames()->size(), gif->currentRecorder()->frames().size());

    // a second save announces once, not once per earlier save
    gif->SaveAndShareGif();
    Settle();
    // Five lines from the first share and five from the second; a handler left over from the first
    // save would push the count higher.
    EXPECT_EQ(Lines().size(), 10u);
}

TEST_F(GifSharing, ARefusedSaveOpensNoWindowAndAFailedOneClosesItWithoutCompleting) {
    testsupport::LogCapture log;
    gif->SaveAndShareGif();  // nothing recorded yet
    EXPECT_TRUE(log.Contains("Nothing to save. Maybe you forgot to start the recorder ?"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"analytics share:replay:started"}));

    gif->StartGif();
    engine.Step(30);
    gif->StopGif();
    gif->SaveAndShareGif();
    gif->SaveAndShareGif();  // the first is still preparing its frames
    EXPECT_TRUE(log.Contains("Attempting to save during the pre-processing step."));
    Settle();
    auto lines = Lines();
    // One line from the refused save, two from the accepted one, one from the request made too
    // early, then three for the finish: 1 + 2 + 1 + 3 = 7.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1], "analytics share:replay:started");
    EXPECT_EQ(lines[2], "window open: VimboCore.Gif.Share.Wait");
    EXPECT_EQ(lines[3], "analytics share:replay:started");
    EXPECT_EQ(lines[4].rfind("shared ", 0), 0u);
    EXPECT_EQ(lines[5], "window closed");
    EXPECT_EQ(lines[6], "analytics share:replay:completed");

    // a folder that cannot be made: the window closes, nothing is announced
    dataDir.Write("blocked", "a file where the folder would be");
    // The parent of this path is a regular file, so creating the folder fails whatever the
    // permissions are.
    gif->SetSaveFolder(dataDir.path() / "blocked" / "gifs");
    gif->SaveAndShareGif();
    Settle();
    lines = Lines();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[7], "analytics share:replay:started");
    EXPECT_EQ(lines[8], "window open: VimboCore.Gif.Share.Wait");
    EXPECT_EQ(lines[9], "window closed");
    EXPECT_TRUE(log.Contains("GIF not saved"));
}

TEST_F(GifSharing, BeforeItsFirstActivationTheManagerReportsInsteadOfReachingForARecorder) {
    testsupport::LogCapture log;
    auto* object = engine::GameObject::Create("Waiting");
    // Deactivated before the component is added, so the manager is not activated until
    // SetActive(true) at the end.
    object->SetActive(false);
    auto* waiting = object->AddComponent<GifManager>();
    EXPECT_EQ(waiting->currentRecorder(), nullptr);
    EXPECT_FALSE(waiting->LastGifFrames().has_value());
    waiting->StartGif();
    waiting->StopGif();
    waiting->SaveAndShareGif();
    EXPECT_TRUE(log.Contains("GifManager.SaveAndShareGif: no recorder yet"));
    EXPECT_TRUE(Lines().empty()) << "no event, no window";
    object->SetActive(true);
    EXPECT_NE(waiting->currentRecorder(), nullptr);
}
