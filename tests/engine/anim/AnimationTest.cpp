/*
 * Exercises the Animation component: how it is read from scene JSON, which clip it starts, how
 * clip time advances and which clip lists are rejected. Load turns a fragment of component fields
 * into a whole scene and hands back the component; the tests then advance the fixture's engine
 * frame by frame and read the clip states. A frame counts as 1/60 s of game time, so the expected
 * times follow from the number of steps. Objects from several Load calls in one test share that
 * engine until they are destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/reflect/SerializationError.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

class LegacyAnimation : public ::testing::Test {
protected:
    void SetUp() override { Log::SetStderrEnabled(false); }
    void TearDown() override { Log::SetStderrEnabled(true); }

    /// One object with an Animation read from `componentJson` (without its "type").
    Animation* Load(const std::string& fields) {
        // The fragment lands right after the comma that follows "type", so it must hold at least
        // one field and no trailing comma. The closing text then ends the component, its array,
        // the node and the outer array, in that order.
        Json nodes = Json::parse(R"([{"name": "Effect", "components": [{"type": "Animation", )" +
                                 fields + "}]}]");
        // The result is used after this local list of roots is gone, so callers rely on the scene
        // objects living on in the engine.
        auto roots = SceneLoader::Build(nodes, "effect.json", nullptr, true);
        return roots.front()->GetComponent<Animation>();
    }

    Engine engine_;
};

TEST_F(LegacyAnimation, StatesKeepFileOrderForLookupByIndexAndName) {
    Animation* anim = Load(R"("playAutomatically": false, "clips": [
        {"name": "Fall", "length": 0.5}, {"name": "Spin", "length": 1.5, "wrapMode": "Loop"},
        {"name": "Fade", "length": 0.25, "wrapMode": 0}])");
    ASSERT_EQ(anim->GetClipCount(), 3);
    const std::vector<std::string> expected = {"Fall", "Spin", "Fade"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(anim->GetState(i), nullptr);
        EXPECT_EQ(anim->GetState(i)->name, expected[static_cast<size_t>(i)]);
        EXPECT_EQ(anim->GetState(expected[static_cast<size_t>(i)]), anim->GetState(i));
    }
    // The count itself is the first index past the end. Lookups that miss, by index or by name,
    // return null instead of throwing.
    EXPECT_EQ(anim->GetState(3), nullptr);
    EXPECT_EQ(anim->GetState(-1), nullptr);
    EXPECT_EQ(anim->GetState("Missing"), nullptr);
    EXPECT_FLOAT_EQ(anim->GetState("Spin")->length, 1.5f);
    EXPECT_EQ(anim->GetState("Spin")->wrapMode, WrapMode::Loop);
    // A wrap mode may be given as a number as well as by name; 0 reads as Once.
    EXPECT_EQ(anim->GetState("Fade")->wrapMode, WrapMode::Once);
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(LegacyAnimation, OnceClipStopsInTheFrameItsTimeReachesItsLength) {
    // 0.09 s lies between the 5th (0.083 s) and 6th (0.1 s) frame of 1/60 s
    struct Case {
        float timeScale;
        int framesStillPlaying;
    };
    // At half speed a frame adds 1/120 s: ten frames give 0.083 s and the eleventh gives 0.092 s,
    // past 0.09. At full speed the same happens between frames five and six.
    for (const Case c : {Case{1.0f, 5}, Case{0.5f, 10}}) {
        SCOPED_TRACE(c.timeScale);
        Animation* anim = Load(R"("clips": [{"name": "Fall", "length": 0.09}])");
        // The time scale is static, not part of the component, so it must be back at 1 before the
        // next case loads its object.
        Time::set_timeScale(c.timeScale);
        ASSERT_TRUE(anim->IsPlaying("Fall"));
        engine_.Step(c.framesStillPlaying);
        EXPECT_TRUE(anim->isPlaying());
        EXPECT_GT(anim->GetState("Fall")->time, 0.08f);
        engine_.Step(1);
        EXPECT_FALSE(anim->isPlaying());
        // Reaching the end does more than stop the clip: it also clears enabled and rewinds the
        // time to zero.
        EXPECT_FALSE(anim->GetState("Fall")->enabled);
        EXPECT_FLOAT_EQ(anim->GetState("Fall")->time, 0.0f);
        engine_.Step(3);
        EXPECT_FALSE(anim->isPlaying()) << "a stopped clip must not restart by itself";
        Time::set_timeScale(1.0f);
        Object::DestroyImmediate(anim->gameObject());
    }
}

TEST_F(LegacyAnimation, LoopClipPlaysPastItsLength) {
    Animation* anim = Load(R"("clips": [{"name": "Spin", "length": 0.05, "wrapMode": "Loop"}])");
    engine_.Step(12);
    EXPECT_TRUE(anim->IsPlaying("Spin"));
    // Twelve frames are 0.2 s, and 0.2 / 0.05 = 4. The normalized time keeps counting finished
    // rounds rather than wrapping back into 0 to 1.
    EXPECT_NEAR(anim->GetState("Spin")->normalizedTime(), 4.0f, 1e-3f);
}

TEST_F(LegacyAnimation, PlayAutomaticallyStartsTheDefaultClipOnEveryActivation) {
    Animation* anim = Load(
        R"("clip": "Spin", "clips": [{"name": "Fall", "length": 1}, {"name": "Spin", "length": 1}])");
    EXPECT_TRUE(anim->IsPlaying("Spin"));
    EXPECT_FALSE(anim->IsPlaying("Fall"));
    engine_.Step(30);
    EXPECT_NEAR(anim->GetState("Spin")->time, 0.5f, 1e-3f);

    // Half a second has been played by now, so a time of zero afterwards proves that reactivation
    // restarts the clip instead of resuming it.
    anim->gameObject()->SetActive(false);
    anim->gameObject()->SetActive(true);
    EXPECT_TRUE(anim->IsPlaying("Spin"));
    EXPECT_FLOAT_EQ(anim->GetState("Spin")->time, 0.0f);

    Animation* first =
        Load(R"("clips": [{"name": "Fall", "length": 1}, {"name": "Spin", "length": 1}])");
    EXPECT_TRUE(first->IsPlaying("Fall")) << "without a named default the first clip plays";

    Animation* manual =
        Load(R"("playAutomatically": false, "clips": [{"name": "Fall", "length": 1}])");
    EXPECT_FALSE(manual->isPlaying());
}

TEST_F(LegacyAnimation, PlayStopsTheOtherClipsAndDoesNotRewindARunningOne) {
    // The component is added without clips, so automatic play has nothing to start and the clips
    // added later wait for an explicit Play.
    auto* anim = GameObject::Create("Side")->AddComponent<Animation>();
    EXPECT_FALSE(anim->Play()) << "nothing to play yet";
    anim->AddClip("A", 1.0f);
    anim->AddClip("B", 1.0f);
    ASSERT_TRUE(anim->Play("A"));
    engine_.Step(6);
    ASSERT_TRUE(anim->Play("A"));
    // Six frames are 0.1 s; a second Play of the running clip that rewound it would show 0 here.
    EXPECT_NEAR(anim->GetState("A")->time, 0.1f, 1e-4f);

    ASSERT_TRUE(anim->Play("B"));
    EXPECT_FALSE(anim->IsPlaying("A"));
    EXPECT_FLOAT_EQ(anim->GetState("A")->time, 0.0f);
    EXPECT_TRUE(anim->IsPlaying("B"));

    int warnings = 0;
    // The callback captures the local counter by reference, so it has to be unsubscribed before
    // the counter goes out of scope.
    int id = Log::Subscribe(
        [&](LogType type, const std::string&) { warnings += type == LogType::Warning; });
    EXPECT_FALSE(anim->Play("Nope"));
    Log::Unsubscribe(id);
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(anim->IsPlaying("B")) << "a failed Play leaves the running clip alone";

    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(LegacyAnimation, FaultyClipListsAreRejectedNamingTheField) {
    struct Case {
        const char* fields;
        const char* expected;
    };
    // Each row holds one fault and the path expected in the message, with indices from zero: of
    // two clips named "A", the second is blamed, hence clips[1].
    const Case cases[] = {
        {R"("clips": [{"name": "A", "length": 1}, {"name": "A", "length": 2}])",
         "Animation.clips[1].name"},
        {R"("clips": [{"name": "A", "length": -1}])", "Animation.clips[0].length"},
        {R"("clips": [{"name": "A", "length": 1, "wrapMode": "PingPong"}])",
         "Animation.clips[0].wrapMode"},
        {R"("clips": [{"name": "A", "length": 1, "wrapMode": 5}])", "Animation.clips[0].wrapMode"},
        {R"("clips": [{"length": 1}])", "Animation.clips[0].name"},
        {R"("clips": [{"name": "A", "length": 1, "loop": true}])", "Animation.clips[0].loop"},
        {R"("clips": [null])", "Animation.clips[0]"},
        {R"("clip": "B", "clips": [{"name": "A", "length": 1}])", "Animation.clip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        try {
            Load(c.fields);
            ADD_FAILURE() << "expected a load error";
        } catch (const SerializationError& e) {
            EXPECT_NE(std::string(e.what()).find("effect.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace engine
