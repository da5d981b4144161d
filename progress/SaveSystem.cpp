#include "progress/SaveSystem.h"

#include "game/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/storage/PreferenceStore.h"
#include "presentation/VFXController.h"
#include "progress/CoinManager.h"

namespace tt {
namespace {
bool ReadFlag(const char* key) { return PreferenceStore::GetInt(key, 1) == 1; }
// The wallet's balance; a scene without a wallet can pay for nothing.
int Balance() {
    CoinManager* wallet = CoinManager::Instance.Get();
    return wallet ? wallet->Coins() : 0;
}
}  // namespace

void SaveSystem::Awake() { RegisterIfNone(Instance, this); }

void SaveSystem::Start() { VFXController::EnableVibration(GetVibration()); }

int SaveSystem::GetCurrentTempLevel() { return PreferenceStore::GetInt(PPK_TEMPLEVEL, 1); }

int SaveSystem::GetCurrentLevel() {
    int t = GetCurrentTempLevel();
    if (t < 1) return 1;
    LevelManager* manager = LevelManager::Instance.Get();
    int n = manager ? static_cast<int>(manager->Levels.size()) : 0;
    if (n < 1) {
        Log::Error("GetCurrentLevel: the level table is empty");
        return 1;
    }
    if (t <= n) return t;
    int r = Random::Range(1, n + 1);
    if (t % 6 != 0) return r;
    // Every sixth level past the table must be a bonus level. A table without one would make
    // this draw forever; then the first draw stands.
    bool anyBonus = false;
    for (const Level& level : manager->Levels) anyBonus = anyBonus || level.IsBonusLevel();
    if (!anyBonus) {
        Log::Warning("GetCurrentLevel: no bonus level in the table; level " + std::to_string(t) + " plays position " +
                     std::to_string(r));
        return r;
    }
    while (!manager->Levels[r - 1].IsBonusLevel()) r = Random::Range(1, n + 1);
    return r;
}

int SaveSystem::MoveToNextLevel() {
    int c = GetCurrentLevel();
    int t = GetCurrentTempLevel();
    int h = PreferenceStore::GetInt(PPK_HIGH_LEVEL, 1);
    PreferenceStore::SetInt(PPK_TEMPLEVEL, t + 1);
    PreferenceStore::SetInt(PPK_LEVEL, c + 1);
    if (h < c + 1) PreferenceStore::SetInt(PPK_HIGH_LEVEL, c + 1);
    return c + 1;
}

int SaveSystem::ResetLevels() {
    PreferenceStore::SetInt(PPK_LEVEL, 1);
    return 1;
}

void SaveSystem::SetHighScore(int score) {
    if (PreferenceStore::GetInt(PPK_HIGH_SCORE, 0) < score) PreferenceStore::SetInt(PPK_HIGH_SCORE, score);
}

int SaveSystem::GetHighScore() { return PreferenceStore::GetInt(PPK_HIGH_SCORE, 0); }
bool SaveSystem::IsFirstLaunch() { return ReadFlag(PPK_FIRST_LAUNCH); }
void SaveSystem::SetFirstLaunch(bool value) { PreferenceStore::SetInt(PPK_FIRST_LAUNCH, value ? 1 : 0); }
bool SaveSystem::GetVibration() { return ReadFlag(PPK_VIBRATE); }

void SaveSystem::SetVibration(bool isActive) {
    VFXController::EnableVibration(isActive);
    PreferenceStore::SetInt(PPK_VIBRATE, isActive ? 1 : 0);
}

int SaveSystem::GetStrengthLvl() { return PreferenceStore::GetInt(PPK_STRENGTH_LVL, 1); }

void SaveSystem::AddStrengthLvl(int amount) { PreferenceStore::SetInt(PPK_STRENGTH_LVL, GetStrengthLvl() + amount); }

void SaveSystem::RemoveStrengthLvl(int amount) {
    int level = GetStrengthLvl() - amount;
    if (level >= 1) PreferenceStore::SetInt(PPK_STRENGTH_LVL, level);
}

int SaveSystem::GetUpgradeCost(const std::string&) {
    return PreferenceStore::GetInt(PPK_STRENGTH_LVL_COST, STRENGTH_LVL_START_UPGRADE_COST);
}

bool SaveSystem::CheckUpgradeCost(const std::string& type) { return Balance() >= GetUpgradeCost(type); }

bool SaveSystem::Upgrade(const std::string& type) {
    if (!CheckUpgradeCost(type)) return false;
    int cost = GetUpgradeCost(type);
    if (type == "strength") {
        AddStrengthLvl(1);
        if (CoinManager* wallet = CoinManager::Instance.Get()) wallet->RemoveCoins(cost);
        // The step grows with the level just reached: 200, 230, 275, 335, ...
        PreferenceStore::SetInt(PPK_STRENGTH_LVL_COST, cost + STRENGTH_LVL_UPGRADE_INCREASE_COST * GetStrengthLvl());
    }
    return true;
}

int SaveSystem::GetStartLongCost() { return START_LONG_UPGRADE_COST; }

bool SaveSystem::CheckStartLongCost() { return Balance() >= START_LONG_UPGRADE_COST; }

}  // namespace tt
