// SaveSystem: the progress kept between launches (running level number and the level choice,
// high score, vibration, first launch, strength level), all in the preference store and read on
// each call. The operations are static; the component only applies the stored vibration setting
// on the first frame of the game scene.
// Depends on: core, content, storage; the level table of LevelManager.
#pragma once
#include "platform/content/Reflect.h"
#include "platform/core/Component.h"

namespace tt {

class SaveSystem : public Component {
public:
    static inline Handle<SaveSystem> Instance;  // the first live save system; no operation reads it

    static constexpr const char* PPK_FIRST_LAUNCH = "FIRST_LAUNCH";
    static constexpr const char* PPK_VIBRATE = "VIBRATE";
    static constexpr const char* PPK_COINS = "COINS";
    static constexpr const char* PPK_LEVEL = "LEVEL";
    static constexpr const char* PPK_TEMPLEVEL = "TEMPLEVEL";
    static constexpr const char* PPK_HIGH_LEVEL = "HIGH_LEVEL";
    static constexpr const char* PPK_HIGH_SCORE = "HIGH_SCORE";
    static constexpr const char* PPK_STRENGTH_LVL = "STRENGTH_LVL";
    static constexpr const char* PPK_STRENGTH_LVL_COST = "STRENGTH_LVL_COST";

    static int GetCurrentTempLevel();
    // The table position (1..N) to play for the running level number; past the table each call
    // draws anew, and every sixth running level draws a bonus level.
    static int GetCurrentLevel();
    static int MoveToNextLevel();
    static int ResetLevels();
    static void SetHighScore(int score);
    static int GetHighScore();
    static bool IsFirstLaunch();
    static void SetFirstLaunch(bool value);
    static bool GetVibration();
    static void SetVibration(bool isActive = true);
    static int GetStrengthLvl();

    void Awake() override;
    void Start() override;
    static void Reflect(Fields<SaveSystem>&) {}
};

}  // namespace tt
