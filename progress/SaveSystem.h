// SaveSystem: the progress kept between launches (running level number and the level choice,
// high score, vibration, first launch, strength level), all in the preference store and read on
// each call, and the two upgrades bought on the home screen: the lasting strength level with its
// rising price, and the start-longer purchase: stored ("START_LONG_BOUGHT") from its purchase
// until the next run starts, with a limit of two per home screen counted over what is stored.
// The purchases themselves are in Purchases. The running level numbers stop at the largest int
// instead of wrapping. The operations are static; the component only applies the stored
// vibration setting on the first frame of the game scene.
// Depends on: core, content, storage, services (haptics); progress (LevelCycle, CoinManager).
#pragma once
#include <functional>

#include "platform/content/Reflect.h"
#include "platform/core/Component.h"

namespace tt {

class SaveBatch;

class SaveSystem : public Component {
public:
    static inline Handle<SaveSystem> Instance;  // the first live save system

    static constexpr const char* PPK_FIRST_LAUNCH = "FIRST_LAUNCH";
    static constexpr const char* PPK_VIBRATE = "VIBRATE";
    static constexpr const char* PPK_COINS = "COINS";
    static constexpr const char* PPK_LEVEL = "LEVEL";
    static constexpr const char* PPK_TEMPLEVEL = "TEMPLEVEL";
    static constexpr const char* PPK_HIGH_LEVEL = "HIGH_LEVEL";
    static constexpr const char* PPK_HIGH_SCORE = "HIGH_SCORE";
    static constexpr const char* PPK_STRENGTH_LVL = "STRENGTH_LVL";
    static constexpr const char* PPK_STRENGTH_LVL_COST = "STRENGTH_LVL_COST";
    // Start-longer purchases paid for and not yet used by a run's start.
    static constexpr const char* PPK_START_LONG_BOUGHT = "START_LONG_BOUGHT";

    static constexpr int STRENGTH_LVL_START_UPGRADE_COST = 200;   // price of the first strength upgrade
    static constexpr int STRENGTH_LVL_UPGRADE_INCREASE_COST = 15; // price step per strength level
    static inline int START_LONG_UPGRADE_COST = 250;  // price of one start-longer purchase
    static inline int START_LONG_CURRENT_TIMES = 0;   // start-longer purchases counted against this home screen's limit
    static inline int START_LONG_MAX_TIMES = 2;       // purchases allowed per home screen

    static int GetCurrentTempLevel();
    // The table position (1..tableSize) to play for the running level number; past the table
    // each call draws anew, and every sixth running level draws a row `isBonusRow` accepts.
    static int GetCurrentLevel(int tableSize, const std::function<bool(int position)>& isBonusRow);
    // Advances the running level and stores `position` + 1 as the table position; `position`
    // is the one GetCurrentLevel answers now.
    static int MoveToNextLevel(int position);
    // The same as part of a player action's commit (the win screen's continue).
    static int MoveToNextLevel(SaveBatch& batch, int position);
    static void SetHighScore(int score);
    static void SetHighScore(int score, SaveBatch& batch);
    static int GetHighScore();
    static bool IsFirstLaunch();
    static void SetFirstLaunch(bool value);
    static bool GetVibration();
    static void SetVibration(bool isActive = true);
    static int GetStrengthLvl();

    // --- upgrades ---
    static void AddStrengthLvl(int amount);
    // The stored price of the next strength level.
    static int GetUpgradeCost();
    static bool CheckUpgradeCost();
    static bool CheckStartLongCost();
    // Start longer is stored until the next run starts, so leaving the home screen (the shop,
    // a restart) keeps what was paid for: the purchases not yet used, 0 or more.
    static int GetStartLongBought();
    // The run's start: the stored purchases are used up.
    static void UseStartLonger();

    void Awake() override;
    void Start() override;
    static void Reflect(Fields<SaveSystem>&) {}
};

}  // namespace tt
