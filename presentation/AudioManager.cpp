/*
 * Gives each row of a sound table its own audio source, then finds rows by name to play, stop or
 * toggle them. Awake builds the sources before Start asks for the background sound and subscribes
 * to the run's result. A name with no row, or a row with no source, is passed over silently.
 */
#include "presentation/AudioManager.h"

#include "platform/core/GameObject.h"

namespace tt {

void AudioManager::Awake() {
    RegisterLatest(Instance, this);
    // Taken by reference so the new source's handle stays in the table. Volume, pitch and loop are
    // copied once; later edits to a row don't reach its source.
    for (Sound& row : sounds) {
        AudioSource* source = gameObject()->AddComponent<AudioSource>();
        source->clip = row.clip;
        source->volume = row.volume;
        source->pitch = row.pitch;
        source->loop = row.loop;
        source->label = row.name;
        row.source = source;
    }
}

void AudioManager::Start() {
    Play("Background");
    Handle<AudioManager> self(this);
    run_.On(&Run::PhaseChanged, [self](RunPhase now, RunPhase) {
        // The shortcuts play through Instance, so a replaced manager must stay quiet or the result
        // would sound twice.
        if (!self || Instance.Get() != self.Get()) return;
        if (now == RunPhase::Won) LevelSuccess();
        if (now == RunPhase::Failed) LevelFail();
    });
}

Sound* AudioManager::Find(const std::string& name) {
    // With duplicate names the first row wins.
    for (Sound& row : sounds)
        if (row.name == name) return &row;
    return nullptr;
}

const Sound* AudioManager::GetSound(const std::string& name) const {
    return const_cast<AudioManager*>(this)->Find(name);
}

void AudioManager::Play(const std::string& name) {
    if (Sound* row = Find(name); row && row->source) row->source->Play();
}

void AudioManager::Stop(const std::string& name) {
    if (Sound* row = Find(name); row && row->source) row->source->Stop();
}

void AudioManager::Toggle(const std::string& name) {
    Sound* row = Find(name);
    if (!row || !row->source) return;
    if (row->source->IsPlaying())
        row->source->Stop();
    else
        row->source->Play();
}

bool AudioManager::IsPlaying(const std::string& name) const {
    const Sound* row = GetSound(name);
    return row && row->source && row->source->IsPlaying();
}

const std::vector<std::string>& AudioManager::NamesTheGamePlays() {
    // Keep in step with the header's shortcuts: a new one needs its name here too.
    static const std::vector<std::string> names{
        "Background", "Click", "ButtonFail", "ButtonSuccess", "Beep", "CoinPickup", "CoinsSfx", "TailPickup",
        "BoostPickup", "FeverMode", "LevelSuccess", "LevelFail", "ObstacleHit", "TargetDestroyed",
        "LevelPartSuccess", "RewardSfx"};
    return names;
}

}  // namespace tt
