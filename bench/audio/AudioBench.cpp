// Audio costs that land on a frame: decoding a clip at load, Play/Stop with their journal records,
// and the per-frame settings sync of a scene's worth of sources.
#include <benchmark/benchmark.h>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullBackend.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Journal.h"
#include "platform/core/Runtime.h"

namespace tt {
namespace {

AudioClip MusicSizedClip() {
    AudioClip clip;
    clip.channels = 2;
    clip.sampleRate = 44100;
    clip.samples.resize(24 * 44100 * 2);  // the 24 s stereo background loop
    for (size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = static_cast<int16_t>(i * 7919);
    return clip;
}

void BM_ParseWav24sStereo(benchmark::State& state) {
    std::vector<uint8_t> bytes = EncodeWav(MusicSizedClip());
    for (auto _ : state) benchmark::DoNotOptimize(ParseWav(bytes, "bench.wav"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ParseWav24sStereo)->Unit(benchmark::kMillisecond);

void BM_PlayStopWithJournal(benchmark::State& state) {
    AudioDevice::Open(std::make_shared<NullBackend>());
    Runtime::SetActiveScene(std::make_unique<Scene>("bench", 0));
    auto* source = Runtime::ActiveScene()->CreateObject("Manager")->AddComponent<AudioSource>();
    auto clip = std::make_shared<AudioClip>();
    clip->samples.assign(4410, 0);
    source->clip = {"sounds/Click.wav", clip};
    source->label = "Click";
    int64_t n = 0;
    for (auto _ : state) {
        source->Play();
        source->Stop();
        if (++n % 4096 == 0) Journal::Clear();  // keep the journal from growing without bound
    }
    Runtime::Shutdown();
    Journal::Clear();
}
BENCHMARK(BM_PlayStopWithJournal);

void BM_FrameWithSources(benchmark::State& state) {
    AudioDevice::Open(std::make_shared<NullBackend>());
    Runtime::SetActiveScene(std::make_unique<Scene>("bench", 0));
    GameObject* manager = Runtime::ActiveScene()->CreateObject("AudioManager");
    auto clip = std::make_shared<AudioClip>();
    clip->samples.assign(44100, 0);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < state.range(0); ++i) {
        auto* s = manager->AddComponent<AudioSource>();
        s->clip = {"sounds/x.wav", clip};
        s->loop = true;
        s->Play();
        sources.push_back(s);
    }
    float v = 0.0f;
    for (auto _ : state) {
        sources[0]->volume = (v += 0.001f);  // one changed field per frame, as a fade would do
        Runtime::Frame(1.0f / 60.0f);
    }
    Runtime::Shutdown();
    Journal::Clear();
}
BENCHMARK(BM_FrameWithSources)->Arg(20)->Arg(200);

}  // namespace
}  // namespace tt
