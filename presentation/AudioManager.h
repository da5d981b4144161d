// AudioManager: plays the game's sounds by name from an authored table of Sound rows. At creation
// every row gets an audio source of its own on the manager's object; "Background" starts on the
// first frame. Static shortcuts name every sound the game uses, so callers never spell one.
// Depends on: core, content, audio.
#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Assets.h"
#include "game/LevelManager.h"
#include "platform/core/Component.h"

namespace tt {

struct Sound {
    std::string name;               // the key by which the row is played (case matters)
    AssetRef<AudioClip> clip;       // the sound itself
    bool loop = false;              // the source repeats the clip until stopped
    float volume = 0.78f;           // playback volume, 0 to 1
    float pitch = 1.0f;             // playback pitch, 0.1 to 3
    Handle<AudioSource> source;     // made at creation; not authored

    static void Reflect(Fields<Sound>& f) {
        f.Field("name", &Sound::name).Field("clip", &Sound::clip).Field("loop", &Sound::loop)
            .Field("volume", &Sound::volume).Field("pitch", &Sound::pitch);
    }
};

class AudioManager : public Component {
public:
    static inline Handle<AudioManager> Instance;  // the manager created last

    std::vector<Sound> sounds;  // the sound table, in authored order

    void Play(const std::string& name);
    void Stop(const std::string& name);
    void Toggle(const std::string& name);
    bool IsPlaying(const std::string& name) const;
    const Sound* GetSound(const std::string& name) const;

    // Shortcuts on Instance; each does nothing when the scene has no manager.
    static void Click() { PlayShortcut("Click"); }
    static void ButtonFail() { PlayShortcut("ButtonFail"); }
    static void ButtonSuccess() { PlayShortcut("ButtonSuccess"); }
    static void Beep() { PlayShortcut("Beep"); }
    static void CoinPickup() { PlayShortcut("CoinPickup"); }
    static void CoinsSfx() { PlayShortcut("CoinsSfx"); }
    static void TailPickup() { PlayShortcut("TailPickup"); }
    static void BoostPickup() { PlayShortcut("BoostPickup"); }
    static void FeverMode() { PlayShortcut("FeverMode"); }
    static void LevelSuccess() { PlayShortcut("LevelSuccess"); }
    static void LevelFail() { PlayShortcut("LevelFail"); }
    static void ObstacleHit() { PlayShortcut("ObstacleHit"); }
    static void TargetDestroyed() { PlayShortcut("TargetDestroyed"); }
    static void LevelPartSuccess() { PlayShortcut("LevelPartSuccess"); }
    static void StartRewardSfx() { PlayShortcut("RewardSfx"); }
    static void StopRewardSfx() {
        if (Instance) Instance->Stop("RewardSfx");
    }
    // Every name the code plays, for the validator's sound-table check.
    static const std::vector<std::string>& NamesTheGamePlays();

    void Awake() override;
    void Start() override;
    static void Reflect(Fields<AudioManager>& f) { f.Field("sounds", &AudioManager::sounds); }

private:
    static void PlayShortcut(const char* name) {
        if (Instance) Instance->Play(name);
    }
    Sound* Find(const std::string& name);

    RunListener run_;  // the result sounds follow the run
};

}  // namespace tt
