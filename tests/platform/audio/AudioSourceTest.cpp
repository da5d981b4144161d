// Audio sources on the null backend, driven by real frames: the journal of plays and stops,
// is-playing in game time, restarts, destruction, the mute and pause switches.
#include <gtest/gtest.h>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullBackend.h"
#include "platform/core/Journal.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "tests/support/TestScene.h"

#include <optional>

namespace tt {
namespace {

// Drives audio sources against a silent backend by stepping the runtime's frames by hand, then
// compares what the source reports, what the backend holds and what the sounds channel of the
// journal recorded. The scene and the backend are new for each test, but the device and its mute
// and pause switches are static and outlive it. SetUp therefore clears the switches and opens the
// device before the scene exists, and TearDown removes them in the opposite order. Tests get their
// sources from AddSource, with a half-second clip in place, and let time pass through Run.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The switches carry over from one device to the next, so a test that ends muted would
        // silence the test after it.
        AudioDevice::SetMuted(false);
        AudioDevice::SetPaused(false);
        AudioDevice::Open(backend_);
        world_.emplace();
        auto clip = std::make_shared<AudioClip>();
        clip->sampleRate = 1000;
        clip->samples.assign(500, 0);  // half a second
        // The clip is built in memory and paired with a path by hand. No file is read, and the
        // path is what the journal shows as the clip.
        halfSecond_ = {"sounds/half.wav", clip};
    }
    void TearDown() override {
        world_.reset();  // the scene and its sources go before the device
        AudioDevice::Close();
        Time::Reset();
    }
    AudioSource* AddSource(const char* objectName = "Speaker") {
        auto* source = Runtime::ActiveScene()->CreateObject(objectName)->AddComponent<AudioSource>();
        source->clip = halfSecond_;
        return source;
    }
    // Runs frames of 0.05 s of real time until `seconds` have passed.
    static void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number does not
        // lose one. Run(0.55f) gives about 11.5, cut to 11 frames.
        for (int i = 0; i < static_cast<int>(seconds / 0.05f + 0.5f); ++i) Runtime::Frame(0.05f);
    }

    std::optional<test::TestScene> world_;                                    // the scene, while the device is open
    std::shared_ptr<NullBackend> backend_ = std::make_shared<NullBackend>();  // the silent device under test
    AssetRef<AudioClip> halfSecond_;                                          // a 0.5 s clip
};

TEST_F(AudioSourceTest, PlayAndStopAreJournalledWithTheSoundsName) {
    AudioSource* a = AddSource("Speaker");
    a->volume = 0.78f;
    a->Play();
    a->Stop();
    AudioSource* b = AddSource("Manager");
    // A label takes the place of the object's name in the journal, so this source is recorded as
    // Click and not as Manager.
    b->label = "Click";
    b->loop = true;
    b->Play();
    // The float 0.78f widens to about 0.77999997, so this comparison holds only if the journal
    // stores the volume as the short decimal 0.78.
    const nlohmann::ordered_json expected = {
        {{"event", "play"}, {"clip", "sounds/half.wav"}, {"name", "Speaker"}, {"volume", 0.78}, {"loop", false}},
        {{"event", "stop"}, {"clip", "sounds/half.wav"}, {"name", "Speaker"}, {"volume", 0.78}, {"loop", false}},
        {{"event", "play"}, {"clip", "sounds/half.wav"}, {"name", "Click"}, {"volume", 1.0}, {"loop", true}},
    };
    EXPECT_EQ(Journal::Channel("sounds"), expected);
}

TEST_F(AudioSourceTest, IsPlayingFollowsTheClipLengthInGameTime) {
    struct Case {
        const char* name;
        float pitch;
        bool loop;
        float timeScale;
        float stillPlayingAt;  // real seconds after Play
        float stoppedAt;       // real seconds after Play (0: never within the test)
    };
    // The 0.5 s clip lasts 0.5 / pitch / timeScale real seconds: 0.25 at double speed and 1.0 at
    // half time scale. The two check times lie on either side of that end, such as 0.2 and 0.3.
    const Case cases[] = {
        {"one-shot", 1.0f, false, 1.0f, 0.45f, 0.55f},
        {"double speed", 2.0f, false, 1.0f, 0.2f, 0.3f},
        {"half time scale", 1.0f, false, 0.5f, 0.9f, 1.1f},
        {"looping", 1.0f, true, 1.0f, 3.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::timeScale = c.timeScale;
        AudioSource* s = AddSource();
        s->pitch = c.pitch;
        s->loop = c.loop;
        s->Play();
        EXPECT_TRUE(s->IsPlaying());
        Run(c.stillPlayingAt);
        EXPECT_TRUE(s->IsPlaying());
        if (c.stoppedAt > 0.0f) {
            // The frames already run count towards stoppedAt, so from 0.9 to 1.1 only four more
            // are needed.
            Run(c.stoppedAt - c.stillPlayingAt);
            EXPECT_FALSE(s->IsPlaying());
        }
        // The looping source does not end by itself. For the others this stops a sound that has
        // already run out.
        s->Stop();
        EXPECT_FALSE(s->IsPlaying());
    }
}

TEST_F(AudioSourceTest, PlayRestartsAPlayingClip) {
    AudioSource* s = AddSource();
    s->Play();
    Run(0.4f);
    s->Play();  // from the start again: 0.5 s more, not 0.1 s
    // This is 0.7 s after the first Play, past the end of the first run, but only 0.3 s into the
    // second.
    Run(0.3f);
    EXPECT_TRUE(s->IsPlaying());
    Run(0.3f);
    EXPECT_FALSE(s->IsPlaying());
    // Two plays and no stop: neither the restart nor the clip running out is journalled as one.
    EXPECT_EQ(Journal::Channel("sounds").size(), 2u);
}

TEST_F(AudioSourceTest, SourceWithoutAClipPlaysNothing) {
    AudioSource* s = AddSource();
    s->clip = {};
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    // The play is journalled even though nothing sounds, with an empty clip path.
    EXPECT_EQ(Journal::Channel("sounds")[0]["clip"], "");
}

TEST_F(AudioSourceTest, ChangedVolumeReachesThePlayingSoundAtTheEndOfTheFrame) {
    AudioSource* s = AddSource();
    s->loop = true;
    s->volume = 0.6f;
    s->Play();
    // The null backend's first voice has id 1, which belongs to the only source here.
    EXPECT_FLOAT_EQ(backend_->AudibleGain(1), 0.6f);
    s->volume = 0.0f;  // silenced, as the water sounds are at the end of a run
    Runtime::Frame(0.02f);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FLOAT_EQ(backend_->AudibleGain(1), 0.0f);
}

TEST_F(AudioSourceTest, DestroyedSourceStopsAndReleasesItsVoice) {
    AudioSource* a = AddSource("A");
    AddSource("B")->Play();
    a->loop = true;
    a->Play();
    ASSERT_EQ(backend_->voiceCount(), 2u);
    Runtime::ActiveScene()->Destroy(a->gameObject());
    // The destruction is checked after a frame has run. B's clip has 0.48 s left by then, so the
    // one remaining voice is B's.
    Runtime::Frame(0.02f);
    EXPECT_EQ(backend_->voiceCount(), 1u);
    Runtime::Shutdown();  // the scene goes with a sound still playing
    EXPECT_EQ(backend_->voiceCount(), 0u);
    EXPECT_EQ(Journal::Channel("sounds").size(), 2u);  // silencing on destruction is not a Stop
}

TEST_F(AudioSourceTest, SourceKeepsItsDeviceAliveAcrossAReopen) {
    AudioSource* s = AddSource();
    s->loop = true;
    s->Play();
    std::weak_ptr<NullBackend> old = backend_;
    // With this reference dropped and a new device opened below, the source is what still keeps
    // the old backend alive.
    backend_.reset();
    AudioDevice::Open(std::make_shared<NullBackend>());
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FALSE(old.expired());
    Runtime::Shutdown();
    EXPECT_TRUE(old.expired());
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayOnAwakePlaysOnEnable) {
    GameObject* o = Runtime::ActiveScene()->CreateObject("Water");
    // The object is inactive before the component is added, so nothing can play until the fields
    // are set and it is switched on.
    o->SetActive(false);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = halfSecond_;
    s->loop = true;
    s->playOnAwake = true;
    EXPECT_FALSE(s->IsPlaying());
    o->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    o->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    // One play is recorded; going inactive ends the sound without a stop entry.
    EXPECT_EQ(Journal::Channel("sounds").size(), 1u);
}

TEST_F(AudioSourceTest, MuteSilencesWithoutStopping) {
    AudioSource* s = AddSource();
    s->Play();
    AudioDevice::SetMuted(true);
    EXPECT_TRUE(AudioDevice::IsMuted());
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FLOAT_EQ(backend_->AudibleGain(1), 0.0f);
    AudioDevice::SetMuted(false);
    EXPECT_FLOAT_EQ(backend_->AudibleGain(1), 1.0f);

    // The switch carries over to a device opened later.
    AudioDevice::SetMuted(true);
    auto next = std::make_shared<NullBackend>();
    AudioDevice::Open(next);
    VoiceId v = next->CreateVoice();
    next->SetClip(v, halfSecond_.asset);
    next->Play(v);
    EXPECT_FLOAT_EQ(next->AudibleGain(v), 0.0f);
}

TEST_F(AudioSourceTest, PauseHoldsEverySoundWhereItIs) {
    AudioSource* s = AddSource();
    s->Play();
    Run(0.2f);
    AudioDevice::SetPaused(true);
    // Four times the clip's length passes while the device is paused, and none of it counts. The
    // sound has played 0.2 s before this, 0.45 s after the next run and 0.55 s after the last.
    Run(2.0f);
    EXPECT_TRUE(s->IsPlaying());
    AudioDevice::SetPaused(false);
    Run(0.25f);
    EXPECT_TRUE(s->IsPlaying());
    Run(0.1f);
    EXPECT_FALSE(s->IsPlaying());
}

}  // namespace
}  // namespace tt
