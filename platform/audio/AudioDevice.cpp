/*
 * Holds one output backend with the pause and mute switches and forwards changes to it. Opening by
 * mode picks a backend and hands it to the other overload, which installs it and replays both
 * switches.
 */
#include "platform/audio/AudioDevice.h"

#include <cstdlib>
#include <string_view>

#include "platform/audio/NullBackend.h"
#include "platform/audio/OpenALBackend.h"
#include "platform/core/Log.h"

namespace tt {
namespace {
struct DeviceState {
    std::shared_ptr<AudioBackend> backend = std::make_shared<NullBackend>();  // the current output
    bool paused = false;  // SetPaused(true) is in effect
    bool muted = false;   // the global sound switch is off
};
// Created on first use, so a silent backend is in place even before anything is opened.
DeviceState& State() {
    static DeviceState state;
    return state;
}
bool NullRequestedByEnvironment() {
    const char* v = std::getenv("TIDETAIL_AUDIO");
    return v && std::string_view(v) == "null";
}
}  // namespace

void AudioDevice::Open(Mode mode) {
    std::shared_ptr<AudioBackend> backend;
    if (mode == Mode::Auto && !NullRequestedByEnvironment()) backend = OpenALBackend::Open();
    // Reached by explicit null mode, by the environment override, and when OpenAL yields no
    // backend.
    if (!backend) {
        backend = std::make_shared<NullBackend>();
        Log::Info("audio: running silently on the null backend");
    }
    Open(std::move(backend));
}

void AudioDevice::Open(std::shared_ptr<AudioBackend> backend) {
    auto& s = State();
    s.backend = std::move(backend);
    s.backend->SetPaused(s.paused);
    s.backend->SetMuted(s.muted);
}

// Going through Open keeps the pause and mute switches in effect on the new backend.
void AudioDevice::Close() { Open(std::make_shared<NullBackend>()); }

const std::shared_ptr<AudioBackend>& AudioDevice::Backend() { return State().backend; }

void AudioDevice::SetPaused(bool paused) {
    auto& s = State();
    // Repeating the current state does not reach the backend; SetMuted forwards every call.
    if (s.paused == paused) return;
    s.paused = paused;
    s.backend->SetPaused(paused);
}
bool AudioDevice::IsPaused() { return State().paused; }

void AudioDevice::SetMuted(bool muted) {
    State().muted = muted;
    State().backend->SetMuted(muted);
}
bool AudioDevice::IsMuted() { return State().muted; }

}  // namespace tt
