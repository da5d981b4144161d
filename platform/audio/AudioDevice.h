// AudioDevice: the process-wide sound output every AudioSource plays through.
// The app opens it once at start-up. With a sound device it runs on OpenAL; without one (CI, a
// headless run, --mute, or TIDETAIL_AUDIO=null in the environment) it runs on the null backend,
// which is silent but keeps every sound's timing, so the game behaves and records the same.
// Until Open is called the null backend is in use. Sources keep the backend they were made on,
// so reopening never pulls the ground from under a live source.
//   AudioDevice::Open(headless ? AudioDevice::Mode::Null : AudioDevice::Mode::Auto);
//   AudioDevice::SetPaused(true);   // window minimised
//   AudioDevice::SetMuted(true);    // the global sound switch
// Depends on: AudioBackend, NullBackend, OpenALBackend.
#pragma once
#include <memory>

#include "platform/audio/AudioBackend.h"

namespace tt {

class AudioDevice {
public:
    enum class Mode {
        Auto,  // the default OpenAL device, or the null backend when there is none
        Null,  // always the null backend
    };
    static void Open(Mode mode = Mode::Auto);
    // Puts a given backend in place (tests); the pause and mute switches carry over to it.
    static void Open(std::shared_ptr<AudioBackend> backend);
    // Back to a fresh null backend; the device closes once its last source is gone.
    static void Close();

    static const std::shared_ptr<AudioBackend>& Backend();
    static const char* BackendName() { return Backend()->Name(); }

    // Suspends all sound where it is and resumes it (the app pauses when minimised).
    static void SetPaused(bool paused);
    static bool IsPaused();
    // The global sound switch: sounds still play (and end) in silence.
    static void SetMuted(bool muted);
    static bool IsMuted();
};

}  // namespace tt
