#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/PlayerLoop.h"
#include "engine/object/GameObject.h"
#include "engine/object/Handle.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/Time.h"
#include "services/DeviceServiceComponents.h"
#include "services/quality/FPSDisplay.h"
#include "services/quality/PerformanceManager.h"
#include "services/quality/QualityManager.h"
#include "support/LogCapture.h"

using namespace arena;
using engine::QualitySettings;

namespace {

class QualityAdaptation : public ::testing::Test {
protected:
    QualityAdaptation() { QualitySettings::SetQualityLevel(3); }

    /// Plays frames of 1/fps seconds for `seconds` of real time.
    void Play(float fps, double seconds) {
        engine.loop().SetFrameSeconds(1.0f / fps);
        engine.Step(static_cast<int>(seconds * fps + 0.5));
    }

    /// Plays frames of 1/fps seconds until the adapter has evaluated once (or is gone).
    void PlayOneEvaluation(engine::Handle<QualityManager>& adapter, float fps) {
        engine.loop().SetFrameSeconds(1.0f / fps);
        // every evaluation moves stability by one, up or down
        const int before = adapter ? adapter->stability() : 0;
        for (int i = 0; i < 100000 && adapter; ++i) {
            engine.Step(1);
            if (!adapter || adapter->stability() != before) return;
        }
    }

    engine::Engine engine;
};

TEST_F(QualityAdaptation, ASlowClockStepsTheRenderersLevelDownAndASteadyOneEndsAdaptationByStability) {
    RegisterDeviceServiceComponents();
    auto roots = engine::SceneLoader::Build(engine::Json::parse(R"([
      {"name": "GM", "components": [{"type": "PerformanceManager"}]}])"),
                                            "quality test", nullptr, true);
    ASSERT_EQ(roots.size(), 1u);
    auto* performance = roots[0]->GetComponent<PerformanceManager>();
    ASSERT_NE(performance, nullptr);
    EXPECT_EQ(QualitySettings::targetFrameRate(), 60);
    engine::Handle<QualityManager> adapter = performance->qualityManager();
    ASSERT_TRUE(adapter);
    performance->StartFPSControl();  // one adapter at a time
    EXPECT_EQ(roots[0]->GetComponents<QualityManager>().size(), 1u);

    auto device = engine::RenderDevice::CreateNull();
    engine::SceneRenderer renderer(*device);
    renderer.Render(1280, 720);
    EXPECT_EQ(renderer.frameWidth(), 1280);

    Play(20.0f, 9.5);  // no evaluation before ten seconds
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    Play(20.0f, 11.0);  // evaluations at 10 and 20 s: two notches down
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(adapter->stability(), -2);
    EXPECT_EQ(adapter->flickering(), 1);
    EXPECT_TRUE(adapter->lastMovementWasDown());
    renderer.Render(1280, 720);
    EXPECT_EQ(renderer.frameWidth(), 800);  // the level's render scale of 0.625
    EXPECT_EQ(renderer.frameHeight(), 450);

    // a steady 45 fps sits inside the band: stability climbs from -2 and passes 6 at the ninth
    // evaluation, 110 s in
    Play(45.0f, 85.0);
    ASSERT_TRUE(adapter);
    EXPECT_EQ(adapter->stability(), 6);
    Play(45.0f, 10.0);
    EXPECT_FALSE(adapter);
    EXPECT_EQ(performance->qualityManager(), nullptr);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);  // left where it was
    Play(20.0f, 30.0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);

    performance->StartFPSControl();  // a fresh adapter starts from scratch
    ASSERT_NE(performance->qualityManager(), nullptr);
    EXPECT_EQ(performance->qualityManager()->stability(), 0);
}

TEST_F(QualityAdaptation, DirectionReversalsEndAdaptationOnlyAfterAStepDown) {
    struct Case {
        const char* name;
        std::vector<float> rates;  // the average of each evaluation's window
        std::vector<int> levels;   // the level after each evaluation
        int evaluationsAlive;      // evaluations after which the adapter still lives
        bool softwareRasterizer = false;
    };
    const Case cases[] = {
        {"low, high, low", {20, 60, 20}, {2, 3, 2}, 2},
        {"high, low, high, low", {60, 20, 60, 20}, {4, 3, 4, 3}, 3},
        {"low all along, clamped at the bottom", {20, 20, 20, 20, 20}, {2, 1, 0, 0, 0}, 5},
        {"high all along, clamped at the top", {60, 60, 60, 60}, {4, 5, 5, 5}, 4},
        {"high all along on a software rasteriser, clamped below MSAA", {60, 60, 60}, {3, 3, 3}, 3, true},
        {"low then high on a software rasteriser", {20, 60, 60}, {2, 3, 3}, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QualitySettings::SetQualityLevel(3);
        QualitySettings::set_softwareRasterizer(c.softwareRasterizer);
        engine::Handle<QualityManager> adapter = engine::GameObject::Create("Adapter")->AddComponent<QualityManager>();
        adapter->SecondsToWaitBetweenCalculations = 1.0f;
        int alive = 0;
        for (size_t i = 0; i < c.rates.size(); ++i) {
            PlayOneEvaluation(adapter, c.rates[i]);
            EXPECT_EQ(QualitySettings::GetQualityLevel(), c.levels[i]) << "evaluation " << i + 1;
            if (adapter) ++alive;  // a destruction asked for took effect at the end of that frame
        }
        EXPECT_EQ(alive, c.evaluationsAlive);
        if (adapter) engine::Object::DestroyImmediate(adapter->gameObject());
    }
}

TEST_F(QualityAdaptation, APresetFrameTimeIsNotMeasuredSoTheLevelStaysAndNothingIsLogged) {
    testsupport::LogCapture log;
    engine::Handle<QualityManager> adapter = engine::GameObject::Create("Adapter")->AddComponent<QualityManager>();
    engine.Step(60 * 35);  // the engine's own fixed 1/60 s: above the upper threshold, were it measured
    ASSERT_TRUE(adapter);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    EXPECT_EQ(adapter->stability(), 0);
    EXPECT_FALSE(log.Contains("quality:"));
    Play(60.0f, 10.5);  // the same rate scripted as a device's: measured
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);
}

TEST_F(QualityAdaptation, AveragesExactlyOnTheThresholdsAreInsideTheBand) {
    for (float rate : {30.0f, 55.0f}) {
        engine::Handle<QualityManager> adapter = engine::GameObject::Create("Adapter")->AddComponent<QualityManager>();
        adapter->SecondsToWaitBetweenCalculations = 1.0f;
        // the thresholds as the adapter computes the rate, so the average equals one exactly
        const float measured = 1.0f / (1.0f / rate);
        adapter->LowerFpsThreshold = rate == 30.0f ? measured : 30.0f;
        adapter->UpperFpsThreshold = rate == 55.0f ? measured : 55.0f;
        PlayOneEvaluation(adapter, rate);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 3) << rate;
        EXPECT_EQ(adapter->stability(), 1) << rate;
        engine::Object::DestroyImmediate(adapter->gameObject());
    }
}

TEST_F(QualityAdaptation, UnevenFramesAreMeasuredAtTheRateTheyAreDrawn) {
    engine::Handle<QualityManager> adapter = engine::GameObject::Create("Adapter")->AddComponent<QualityManager>();
    // a short frame and a long one in turn: 13 frames a second, though the mean of the two
    // frames' own rates is over 500
    for (int i = 0; i < 140 && adapter->stability() == 0; ++i) {
        engine.loop().SetFrameSeconds(i % 2 ? 0.002f : 0.15f);
        engine.Step(1);
    }
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
}

TEST_F(QualityAdaptation, SlowMotionDoesNotFoolTheMeasure) {
    engine::Handle<QualityManager> adapter = engine::GameObject::Create("Adapter")->AddComponent<QualityManager>();
    engine::Time::set_timeScale(0.0f);  // a full stop: game time stands still, frames go on
    Play(20.0f, 10.5);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    ASSERT_TRUE(adapter);
    EXPECT_EQ(adapter->stability(), -1);
}

TEST(FPSDisplayText, MillisecondsWithOneDecimalAndTheRateRounded) {
    struct Case {
        float deltaTime;
        const char* text;
    } cases[] = {
        {1.0f / 60.0f, "16.7 ms (60 fps)"},
        {0.05f, "50.0 ms (20 fps)"},
        {0.004f, "4.0 ms (250 fps)"},
        {0.0125f, "12.5 ms (80 fps)"},
        {1.5f, "1500.0 ms (1 fps)"},
    };
    for (const Case& c : cases) EXPECT_EQ(FPSDisplay::Text(c.deltaTime), c.text) << c.deltaTime;
}

TEST(FPSDisplayLayout, ATallScreenGetsTheRightHalfOfTheTopAndAFontOfATwentieth) {
    const engine::Rect r = FPSDisplay::LabelRect(1080, 1920);
    EXPECT_EQ(r.x, 540.0f);
    EXPECT_EQ(r.y, 0.0f);
    EXPECT_EQ(r.width, 1080.0f);
    EXPECT_EQ(r.height, 38.0f);
    EXPECT_EQ(FPSDisplay::FontSize(1920), 96);
    const engine::Rect odd = FPSDisplay::LabelRect(1281, 721);  // integer divisions
    EXPECT_EQ(odd.x, 640.0f);
    EXPECT_EQ(odd.height, 14.0f);
    EXPECT_EQ(FPSDisplay::FontSize(721), 36);
    const engine::Color c = FPSDisplay::TextColor();
    EXPECT_EQ(c.r, 0.0f);
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_EQ(c.b, 0.5f);
    EXPECT_EQ(c.a, 1.0f);
}

TEST_F(QualityAdaptation, SwitchFPSAddsTheOverlayOnceThenTogglesIt) {
    auto* performance = engine::GameObject::Create("GM")->AddComponent<PerformanceManager>();
    EXPECT_EQ(performance->fpsDisplay(), nullptr);
    performance->SwitchFPS();
    FPSDisplay* display = performance->fpsDisplay();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->isActiveAndEnabled());
    performance->SwitchFPS();
    EXPECT_FALSE(display->isActiveAndEnabled());
    performance->SwitchFPS();
    EXPECT_TRUE(display->isActiveAndEnabled());
    EXPECT_EQ(performance->gameObject()->GetComponents<FPSDisplay>().size(), 1u);

    // the smoothing moves a tenth of the way to each frame's real time, whatever the time scale
    engine::Time::set_timeScale(0.25f);
    Play(50.0f, 0.02);
    EXPECT_FLOAT_EQ(display->deltaTime, 0.002f);
    Play(50.0f, 10.0);
    EXPECT_NEAR(display->deltaTime, 0.02f, 1e-6f);
}

}  // namespace
