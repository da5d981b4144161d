// SaveSystem: the progress kept between launches (running level number and the level choice,
// high score, vibration, first launch, strength level), all in the preference store and read on
// each call, and the two upgrades bought on the home screen: the lasting strength level with its
// rising price, and the start-longer purchase, whose counters are process-wide statics that are
// never stored. The operations are static; the component only applies the stored vibration
// setting on the first frame of the game scene.
// Depends on: core, content, storage; the level table of LevelManager, the wallet (CoinManager)
// and the haptics switch of VFXController.
#pragma once
#include <string>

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

    static constexpr int STRENGTH_LVL_START_UPGRADE_COST = 200;   // price of the first strength upgrade
    static constexpr int STRENGTH_LVL_UPGRADE_INCREASE_COST = 15; // price step per strength level
    static inline int START_LONG_UPGRADE_COST = 250;  // price of one start-longer purchase
    static inline int START_LONG_INCREASE_COST = 50;  // kept beside the price; every purchase costs the same
    static inline int START_LONG_CURRENT_TIMES = 0;   // start-longer purchases since the home screen reset it
    static inline int START_LONG_MAX_TIMES = 2;       // purchases allowed per home screen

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

    // --- upgrades ---
    static void AddStrengthLvl(int amount);
    // Lowers the level only when it stays 1 or more; otherwise changes nothing.
    static void RemoveStrengthLvl(int amount);
    // The stored price of the next strength level, whatever the type.
    static int GetUpgradeCost(const std::string& type = "strength");
    static bool CheckUpgradeCost(const std::string& type = "strength");
    // Pays for one strength level when the wallet can; false when it cannot. Any other type
    // passes the same price check and then changes nothing.
    static bool Upgrade(const std::string& type);
    static int GetStartLongCost();
    static bool CheckStartLongCost();

    void Awake() override;
    void Start() override;
    static void Reflect(Fields<SaveSystem>&) {}
};

}  // namespace tt
