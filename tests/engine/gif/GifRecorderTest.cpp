/*
 * Drives GifRecorder through whole engine steps and checks what it keeps, what it saves and on
 * which thread it reports. The headless fixture uses a null render device for buffer and state
 * rules, while the drawing tests render for real and compare pixels. A save runs in stages: Save
 * takes the request, the next engine step ends pre-processing, and a worker thread then encodes
 * the file and raises the event. The tests therefore call Save, Step and WaitForSaves in that
 * order before they read an Outcome.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>

#include "../render/OffscreenRender.h"
#include "support/GifDecode.h"
#include "support/TempDir.h"
#include "engine/Engine.h"
#include "engine/gif/GifRecorder.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Screen.h"
#include "support/LogCapture.h"

namespace engine {
namespace {

// The camera stands at (0, 2, -5) and looks along (0, -2, 5), straight at the origin. The tag is
// what lets Camera::main() find it later.
Camera* AddCamera() {
    GameObject* go = GameObject::Create("Camera");
    go->set_tag("MainCamera");
    go->transform()->set_position({0, 2, -5});
    go->transform()->set_rotation(Quaternion::LookRotation(Vector3{0, -2, 5}));
    return go->AddComponent<Camera>();
}

// The recorder is set up but not started. Twelve frames a second over 5 seconds bound its buffer
// at 60 frames.
GifRecorder* AddRecorder(Camera* camera, int width = 400, int height = 400) {
    auto* r = GameObject::Create("Recorder")->AddComponent<GifRecorder>();
    r->Setup(camera, nullptr, false, width, height, 12, 5.0f, 0, 100, 12);
    return r;
}

// Filled in from the encoder's thread and read by the test. The strings are plain, so they may be
// read only after WaitForSaves, while the counters are atomic.
struct Outcome {
    std::atomic<int> saved{0}, failed{0};
    std::atomic<bool> onMainThread{false};
    std::string path, error;
};

// The handlers keep a reference to the Outcome, so it must outlive every save. Each test waits for
// its saves before the Outcome goes out of scope.
void Listen(GifRecorder& r, Outcome& o) {
    const auto main = std::this_thread::get_id();
    r.OnFileSaved().Add([&o, main](int, std::string path) {
        o.onMainThread = std::this_thread::get_id() == main;
        // The path is stored before the counter goes up, so whoever sees the new count also finds
        // the path in place.
        o.path = std::move(path);
        ++o.saved;
    });
    r.OnSaveFailed().Add([&o](int, std::string error) {
        o.error = std::move(error);
        ++o.failed;
    });
}

class GifRecorderHeadless : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = std::make_unique<Engine>();
        Screen::SetSize(640, 360);
        // With the null device the engine can step and frames can be counted without drawing, so
        // these tests look at sizes and states, not at pixels.
        RenderSystem::Get().Attach(RenderDevice::CreateNull());
    }
    void TearDown() override {
        // The render system lets go of its device while the engine still exists.
        RenderSystem::Get().Detach();
        engine_.reset();
    }
    std::unique_ptr<Engine> engine_;
};

TEST_F(GifRecorderHeadless, KeepsTheLastFiveSecondsAtTwelveFramesOfGameTime) {
    GifRecorder* r = AddRecorder(AddCamera());
    engine_->Step(30);
    EXPECT_TRUE(r->frames().empty()) << "set up but not recording";
    r->Record();
    engine_->Step(60);  // one second at 60 frames a second
    // One frame of slack, because the count depends on whether the first step already yields a
    // frame.
    EXPECT_NEAR(static_cast<int>(r->frames().size()), 12, 1);
    engine_->Step(600);
    // Ten more seconds would give 120 frames, but the buffer drops the oldest and stays at 12 * 5
    // = 60.
    ASSERT_EQ(r->frames().size(), 60u);
    EXPECT_EQ(r->frames().front().size(), 400u * 400u * 4u);
    r->Pause();
    // A further second of game time while paused neither adds frames nor drops them.
    engine_->Step(60);
    EXPECT_EQ(r->frames().size(), 60u);
    r->Setup(Camera::main(), nullptr, true, 320, 400, 12, 5.0f, 0, 100, 12);  // restart
    EXPECT_TRUE(r->frames().empty());
    r->Record();
    // Twelve steps are 0.2 seconds, enough for about two frames at one in every five steps.
    engine_->Step(12);
    ASSERT_FALSE(r->frames().empty());
    // The height of 400 passed to Setup gives way to 320 * 360 / 640 = 180.
    EXPECT_EQ(r->height(), 180) << "auto aspect follows the 16:9 camera";
}

TEST_F(GifRecorderHeadless, RefusesAnEmptyBufferAndASaveDuringPreProcessing) {
    testsupport::LogCapture log;
    GifRecorder* r = AddRecorder(AddCamera());
    EXPECT_EQ(r->Save(), -1);
    EXPECT_TRUE(log.Contains("Nothing to save. Maybe you forgot to start the recorder ?"));
    r->Record();
    engine_->Step(30);
    testsupport::TempDir dir;
    // The folder does not exist yet, so the save has to create it.
    r->SetSaveFolder(dir.path() / "gifs");
    Outcome o;
    Listen(*r, o);
    const int id = r->Save();
    EXPECT_GT(id, 0);
    EXPECT_EQ(r->state(), GifRecorderState::PreProcessing);
    // A second request before the next step is refused with -1 and does not disturb the first,
    // which still saves below.
    EXPECT_EQ(r->Save(), -1);
    EXPECT_TRUE(log.Contains("Attempting to save during the pre-processing step."));
    engine_->Step();
    EXPECT_EQ(r->state(), GifRecorderState::Recording) << "recording goes on after pre-processing";
    r->WaitForSaves();
    // This check comes first because onMainThread starts as false and means nothing until a
    // handler has run.
    ASSERT_EQ(o.saved, 1);
    EXPECT_FALSE(o.onMainThread) << "the notice comes from the encoder's thread";
    EXPECT_EQ(std::filesystem::path(o.path).parent_path(), dir.path() / "gifs");
    testsupport::DecodedGif gif;
    std::string why;
    ASSERT_TRUE(testsupport::DecodeGif(o.path, gif, why)) << why;
    EXPECT_EQ(gif.width, 400);
    // At 60 steps a second and 12 frames a second one step in five is kept, so the 30 steps give 6
    // frames.
    EXPECT_EQ(gif.frames.size(), 30u / 5u);
}

TEST_F(GifRecorderHeadless, AnUnwritableFolderReportsAFailureAndLogsOnTheMainThread) {
    testsupport::LogCapture log;
    GifRecorder* r = AddRecorder(AddCamera(), 32, 32);
    r->Record();
    engine_->Step(20);
    testsupport::TempDir dir;
    // A regular file stands where the save needs a folder, so the path can be neither opened nor
    // created, even by root.
    dir.Write("file", "not a folder");
    Outcome o;
    Listen(*r, o);
    // The request itself is accepted with a valid id, since the failure shows up only when the
    // worker writes.
    ASSERT_GT(r->Save(dir.path() / "file" / "x.gif"), 0);
    engine_->Step();
    r->WaitForSaves();
    EXPECT_EQ(o.saved, 0);
    EXPECT_EQ(o.failed, 1);
    EXPECT_NE(o.error.find("file"), std::string::npos) << o.error;
    EXPECT_FALSE(log.Contains("GIF not saved")) << "not from the worker";
    // The failure waits in the recorder until a step on the main thread logs it.
    engine_->Step();
    EXPECT_TRUE(log.Contains("GIF not saved"));
}

using GifRecorderDrawing = OffscreenRender;

TEST_F(GifRecorderDrawing, FramesShowTheRenderedSceneAndSurviveEncoding) {
    Camera* camera = AddCamera();
    camera->backgroundColor = Color(0.1f, 0.2f, 0.7f, 1);
    GameObject::Create("Sun")->AddComponent<Light>();
    GameObject* cube = GameObject::Create("Cube");
    auto* mesh = cube->AddComponent<MeshRenderer>();
    mesh->mesh.primitive = PrimitiveType::Cube;
    auto material = std::make_shared<Material>();
    material->color = Color(0.9f, 0.3f, 0.1f);
    mesh->sharedMaterial = material;
    GifRecorder* r = AddRecorder(camera, 160, 120);
    r->Record();
    for (int i = 0; i < 40; ++i) {
        // The cube turns 6 degrees a step, so neighbouring kept frames differ by about 30 degrees.
        // The turn comes before the step so that the step draws it.
        cube->transform()->set_eulerAngles({0, i * 6.0f, 0});
        engine_->Step();
    }
    ASSERT_GE(r->frames().size(), 6u);
    // the last frame read back, scaled to 160x120, against the frame the renderer drew
    const auto drawn = renderer().ReadFrame();
    const auto& kept = r->frames().back();
    auto at = [](const std::vector<uint8_t>& px, int w, int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 4]; };
    const uint8_t* corner = at(kept, 160, 2, 2);
    // Index 2 is blue, the strongest channel of the background. The corner is compared because the
    // turning cube does not reach it, so it matches even if the kept frame is a few steps older
    // than the drawn one.
    EXPECT_NEAR(corner[2], at(drawn, kWidth, 4, 4)[2], 24) << "background";
    EXPECT_GT(testsupport::DistinctColours(kept), 20u) << "the lit cube is there";

    testsupport::TempDir dir;
    Outcome o;
    Listen(*r, o);
    // Pausing freezes the buffer, so the step that finishes pre-processing cannot add a frame and
    // the file can be compared with frames() one by one.
    r->Pause();
    ASSERT_GT(r->Save(dir.path() / "scene.gif"), 0);
    engine_->Step();
    r->WaitForSaves();
    ASSERT_EQ(o.saved, 1) << o.error;
    testsupport::DecodedGif gif;
    std::string why;
    ASSERT_TRUE(testsupport::DecodeGif(o.path, gif, why)) << why;
    ASSERT_EQ(gif.frames.size(), r->frames().size());
    EXPECT_EQ(gif.width, 160);
    EXPECT_EQ(gif.height, 120);
    for (size_t i = 0; i < gif.frames.size(); ++i) {
        // decoded rows run top-down, kept ones bottom-up
        std::vector<uint8_t> upright(kept.size());
        const auto& source = r->frames()[i];
        for (int y = 0; y < 120; ++y)
            std::copy_n(source.begin() + (119 - y) * 160 * 4, 160 * 4, upright.begin() + y * 160 * 4);
        EXPECT_GT(testsupport::PsnrDb(upright, gif.frames[i]), 30.0) << "frame " << i;
    }
}

// Nothing but the background is in view, so each pixel should be the source times the material's
// colour plus its emission. Red passes through unchanged, green becomes 0, and blue is 0.4 * 0 +
// 0.5, about 128 of 255.
TEST_F(GifRecorderDrawing, KeptFramesAreDrawnThroughTheRecordersMaterial) {
    Camera* camera = AddCamera();
    camera->backgroundColor = Color(0.6f, 0.5f, 0.4f, 1);
    // the colour keeps only red, the emission adds half a blue
    Material look;
    look.shader = "Unlit";
    look.color = Color(1, 0, 0, 1);
    look.emission = Color(0, 0, 0.5f, 1);
    auto* r = GameObject::Create("Recorder")->AddComponent<GifRecorder>();
    r->Setup(camera, &look, false, 160, 120, 12, 5.0f, 0, 100, 12);
    r->Record();
    for (int i = 0; i < 20; ++i) engine_->Step();
    ASSERT_GE(r->frames().size(), 2u);
    const auto drawn = renderer().ReadFrame();
    const auto& kept = r->frames().back();
    // Two points near opposite corners and one in the middle show that the material covers the
    // whole picture. Doubling x and y leads from the kept 160x120 frame to the same place in the
    // drawn one.
    for (const auto [x, y] : {std::pair{3, 3}, std::pair{80, 60}, std::pair{150, 110}}) {
        const uint8_t* px = &kept[(static_cast<size_t>(y) * 160 + x) * 4];
        const uint8_t* source = &drawn[(static_cast<size_t>(y * 2) * kWidth + x * 2) * 4];
        EXPECT_NEAR(px[0], source[0], 6) << x << "," << y;
        EXPECT_EQ(px[1], 0) << x << "," << y;
        EXPECT_NEAR(px[2], 128, 2) << x << "," << y;
    }
}

}  // namespace
}  // namespace engine
