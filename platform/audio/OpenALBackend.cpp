/*
 * Maps voices and clips onto OpenAL sources and buffers. Open makes the context current before the
 * object exists, and the later calls work in that context. SetClip gets a buffer from BufferFor,
 * which uploads a clip once and shares the buffer between voices; a voice's reference to its clip
 * keeps that buffer from being deleted while attached. Voice calls ignore an id that is not in the
 * map, including the 0 of a failed CreateVoice.
 */
#include "platform/audio/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>  // OpenAL over WebAudio: no extension header, pausing is the context's
#else
#include <AL/alext.h>
#endif

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace tt {
namespace {
ALCdevice* Device(void* d) { return static_cast<ALCdevice*>(d); }
ALCcontext* Context(void* c) { return static_cast<ALCcontext*>(c); }
}  // namespace

std::unique_ptr<OpenALBackend> OpenALBackend::Open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Log::Info("audio: no OpenAL device");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        Log::Warning("audio: could not create an OpenAL context");
        // A context can exist and still fail to become current, so it is destroyed here if
        // present, before its device is closed.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    Log::Info(std::string("audio: OpenAL device ") + (name ? name : "(unnamed)"));
    return std::unique_ptr<OpenALBackend>(new OpenALBackend(device, context));
}

OpenALBackend::OpenALBackend(void* device, void* context) : device_(device), context_(context) {
    canPause_ = alcIsExtensionPresent(Device(device_), "ALC_SOFT_pause_device") == ALC_TRUE;
}

// The order matters: sources go before buffers, because OpenAL refuses to delete a buffer that is
// still attached, and the context is released and destroyed before the device closes.
OpenALBackend::~OpenALBackend() {
    alcMakeContextCurrent(Context(context_));
    for (auto& [id, v] : voices_) {
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.name);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Context(context_));
    alcCloseDevice(Device(device_));
}

OpenALBackend::Voice* OpenALBackend::Find(VoiceId voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}
const OpenALBackend::Voice* OpenALBackend::Find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

VoiceId OpenALBackend::CreateVoice() {
    // OpenAL keeps an error until it is read, so an older one is cleared here; otherwise the check
    // below could reject a good source.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) {
        Log::Warning("audio: out of OpenAL sources; a sound will be silent");
        return 0;
    }
    // Sounds are not placed in space: every source sits on the listener.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    voices_[source] = Voice{source, nullptr};
    return source;
}

// Erasing the voice drops its hold on the clip. The buffer stays in the map until a later
// BufferFor call finds the clip expired.
void OpenALBackend::DestroyVoice(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, 0);
    alDeleteSources(1, &v->source);
    voices_.erase(voice);
}

// Returns the buffer name, or 0 when the upload fails. The clip must not be null; SetClip checks
// that and also keeps out clips without samples.
unsigned OpenALBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    // Buffers of freed clips are no longer attached to any source (voices hold their clip), so
    // they can go; one whose address was reused by a new clip must not be mistaken for it.
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.name);
            // erase returns the next entry, so only the other branch advances.
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
    // The key is the clip's address: voices playing the same AudioClip object share a buffer,
    // while equal samples in two objects get one each.
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.name;

    alGetError();
    ALuint name = 0;
    alGenBuffers(1, &name);
    ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes over all channels: 1000 stereo frames are 2000 samples, or 4000 bytes.
    // OpenAL copies them.
    alBufferData(name, format, clip->samples.data(), static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)),
                 clip->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("audio: could not upload a clip to OpenAL");
        alDeleteBuffers(1, &name);
        // A failed upload is not stored, so the next SetClip with this clip tries again.
        return 0;
    }
    buffers_[clip.get()] = Buffer{clip, name};
    return name;
}

void OpenALBackend::SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
    Voice* v = Find(voice);
    if (!v) return;
    // Detach first: the previous clip may now be free, and its buffer can only go once detached.
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, 0);
    // If this was the last reference, the sweep in BufferFor can delete the old buffer within this
    // same call.
    v->clip.reset();
    unsigned buffer = (clip && !clip->samples.empty()) ? BufferFor(clip) : 0;
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
    // For an empty clip or a failed upload the voice's clip stays null, which makes Play do
    // nothing.
    if (buffer) v->clip = std::move(clip);
}

void OpenALBackend::SetGain(VoiceId voice, float gain) {
    if (Voice* v = Find(voice)) alSourcef(v->source, AL_GAIN, std::max(gain, 0.0f));
}

void OpenALBackend::SetPitch(VoiceId voice, float pitch) {
    // OpenAL needs a pitch above zero; the floor is the one NullBackend uses, so both treat very
    // low values alike.
    if (Voice* v = Find(voice)) alSourcef(v->source, AL_PITCH, std::max(pitch, 0.01f));
}

void OpenALBackend::SetLooping(VoiceId voice, bool loop) {
    if (Voice* v = Find(voice)) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenALBackend::Play(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || !v->clip) return;
    alSourceRewind(v->source);  // a playing source restarts from its beginning
    alSourcePlay(v->source);
}

void OpenALBackend::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) alSourceStop(v->source);
}

bool OpenALBackend::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v) return false;
    // Preset so that a query which writes nothing reads as not playing.
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenALBackend::SetPaused(bool paused) {
#ifdef __EMSCRIPTEN__
    // A hidden page's sound stops with its WebAudio contexts and resumes with them.
    EM_ASM({
        for (var id in AL.contexts) {
            var context = AL.contexts[id];
            if (context && context.audioCtx) $0 ? context.audioCtx.suspend() : context.audioCtx.resume();
        }
    }, paused ? 1 : 0);
#else
    if (!canPause_) {
        // Only the pause request is logged; the resume that follows it returns quietly.
        if (paused) Log::Warning("audio: this OpenAL device cannot pause; sounds keep playing");
        return;
    }
    auto pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(Device(device_), "alcDevicePauseSOFT"));
    auto resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(Device(device_), "alcDeviceResumeSOFT"));
    if (paused && pause) pause(Device(device_));
    if (!paused && resume) resume(Device(device_));
#endif
}

// Each source keeps its own gain, so unmuting brings back the former volumes, including changes
// made while muted.
void OpenALBackend::SetMuted(bool muted) { alListenerf(AL_GAIN, muted ? 0.0f : 1.0f); }

}  // namespace tt
