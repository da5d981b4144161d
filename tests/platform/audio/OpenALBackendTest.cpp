// The OpenAL backend on OpenAL Soft's own silent output driver, so the real code path runs on any
// machine without making a sound. Skipped where OpenAL cannot open even that.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/OpenALBackend.h"

namespace tt {
namespace {

std::shared_ptr<const AudioClip> Tone(double seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = 22050;
    clip->samples.resize(static_cast<size_t>(seconds * clip->sampleRate));
    for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = static_cast<int16_t>((i % 50) * 400 - 10000);
    return clip;
}

void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

TEST(AudioOpenALBackend, PlaysStopsRestartsAndPausesOnTheSilentDriver) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::unique_ptr<OpenALBackend> al = OpenALBackend::Open();
    if (!al) GTEST_SKIP() << "OpenAL Soft could not open its null driver here";

    VoiceId voice = al->CreateVoice();
    ASSERT_NE(voice, 0u);
    al->Play(voice);  // no clip yet: nothing happens
    EXPECT_FALSE(al->IsPlaying(voice));

    std::weak_ptr<const AudioClip> shortClipAlive;
    {
        auto shortClip = Tone(0.1);
        shortClipAlive = shortClip;
        al->SetClip(voice, shortClip);
    }
    EXPECT_FALSE(shortClipAlive.expired());  // the voice holds the clip its buffer came from
    al->Play(voice);
    EXPECT_TRUE(al->IsPlaying(voice));
    Wait(0.6);  // well past the clip's end
    EXPECT_FALSE(al->IsPlaying(voice));

    al->SetClip(voice, Tone(5.0));
    EXPECT_TRUE(shortClipAlive.expired());
    al->SetGain(voice, 0.5f);
    al->SetPitch(voice, 1.2f);
    al->Play(voice);
    al->Play(voice);  // restarting is fine
    EXPECT_TRUE(al->IsPlaying(voice));
    al->SetPaused(true);
    EXPECT_TRUE(al->IsPlaying(voice));  // held, not stopped
    al->SetPaused(false);
    al->SetMuted(true);
    EXPECT_TRUE(al->IsPlaying(voice));
    al->Stop(voice);
    EXPECT_FALSE(al->IsPlaying(voice));

    al->DestroyVoice(voice);
    EXPECT_FALSE(al->IsPlaying(voice));
    al->Play(voice);  // a stale id does nothing
}

}  // namespace
}  // namespace tt
