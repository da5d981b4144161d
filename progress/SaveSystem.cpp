/*
 * Reads and writes the player's progress in the preference store: level counters, high score,
 * settings, strength and start-longer purchases. Values are not cached here, so a getter answers
 * with what is stored or a default. The overloads taking a SaveBatch read and write through it,
 * which lets the caller save them with the rest of an action. The cost checks only compare the
 * wallet's balance with a price and charge nothing.
 */
#include "progress/SaveSystem.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveBatch.h"
#include "platform/services/Haptics.h"
#include "progress/LevelCycle.h"
#include "progress/CoinManager.h"

#include <algorithm>
#include <climits>

namespace tt {
namespace {
// A key never written reads as 1, so first launch and vibration both start out true; a stored
// value other than 1 is false.
bool ReadFlag(const char* key) { return PreferenceStore::GetInt(key, 1) == 1; }
// The wallet's balance; a scene without a wallet can pay for nothing.
int Balance() {
    CoinManager* wallet = CoinManager::Instance.Get();
    return wallet ? wallet->Coins() : 0;
}
}  // namespace

void SaveSystem::Awake() { RegisterIfNone(Instance, this); }

// Hands the stored setting to Haptics once at start; later changes reach it through SetVibration.
void SaveSystem::Start() { Haptics::SetEnabled(GetVibration()); }

int SaveSystem::GetCurrentTempLevel() { return PreferenceStore::GetInt(PPK_TEMPLEVEL, 1); }

// Past the table each call draws again, so two calls for one running level can differ; a caller
// that needs a single position must keep the answer.
int SaveSystem::GetCurrentLevel(int tableSize, const std::function<bool(int position)>& isBonusRow) {
    return LevelCycle::TablePosition(GetCurrentTempLevel(), tableSize, isBonusRow);
}

int SaveSystem::MoveToNextLevel(int position) {
    SaveBatch batch;
    const int next = MoveToNextLevel(batch, position);
    batch.Commit(SaveBatch::OnFailure::KeepInMemory);
    return next;
}

// The running level advances from its own stored count, the other two from the position played.
// With running level 23, position 7 and high level 20, it stores 24 and 8, leaves 20 alone and
// returns 8.
int SaveSystem::MoveToNextLevel(SaveBatch& batch, int position) {
    const int c = position;
    const int t = batch.GetInt(PPK_TEMPLEVEL, 1);
    const int h = batch.GetInt(PPK_HIGH_LEVEL, 1);
    // The running level counts without bound, but stops at the largest int rather than wrap.
    const int next = c < INT_MAX ? c + 1 : INT_MAX;
    batch.SetInt(PPK_TEMPLEVEL, t < INT_MAX ? t + 1 : INT_MAX);
    batch.SetInt(PPK_LEVEL, next);
    if (h < next) batch.SetInt(PPK_HIGH_LEVEL, next);
    return next;
}

void SaveSystem::SetHighScore(int score) {
    if (PreferenceStore::GetInt(PPK_HIGH_SCORE, 0) < score) PreferenceStore::SetInt(PPK_HIGH_SCORE, score);
}

void SaveSystem::SetHighScore(int score, SaveBatch& batch) {
    if (batch.GetInt(PPK_HIGH_SCORE, 0) < score) batch.SetInt(PPK_HIGH_SCORE, score);
}

int SaveSystem::GetHighScore() { return PreferenceStore::GetInt(PPK_HIGH_SCORE, 0); }
bool SaveSystem::IsFirstLaunch() { return ReadFlag(PPK_FIRST_LAUNCH); }
void SaveSystem::SetFirstLaunch(bool value) { PreferenceStore::SetInt(PPK_FIRST_LAUNCH, value ? 1 : 0); }
bool SaveSystem::GetVibration() { return ReadFlag(PPK_VIBRATE); }

void SaveSystem::SetVibration(bool isActive) {
    Haptics::SetEnabled(isActive);
    PreferenceStore::SetInt(PPK_VIBRATE, isActive ? 1 : 0);
}

int SaveSystem::GetStrengthLvl() { return PreferenceStore::GetInt(PPK_STRENGTH_LVL, 1); }

void SaveSystem::AddStrengthLvl(int amount) {
    // Added in 64 bits so that the clamp sees the true sum.
    const long long level = static_cast<long long>(GetStrengthLvl()) + amount;
    PreferenceStore::SetInt(PPK_STRENGTH_LVL, static_cast<int>(std::clamp<long long>(level, INT_MIN, INT_MAX)));
}

int SaveSystem::GetUpgradeCost() {
    return PreferenceStore::GetInt(PPK_STRENGTH_LVL_COST, STRENGTH_LVL_START_UPGRADE_COST);
}

bool SaveSystem::CheckUpgradeCost() { return Balance() >= GetUpgradeCost(); }

bool SaveSystem::CheckStartLongCost() { return Balance() >= START_LONG_UPGRADE_COST; }

int SaveSystem::GetStartLongBought() {
    // A hand-edited count never buys more than the limit.
    return std::clamp(PreferenceStore::GetInt(PPK_START_LONG_BOUGHT, 0), 0, START_LONG_MAX_TIMES);
}

void SaveSystem::UseStartLonger() {
    // Deleting the key uses up every stored purchase at once, and the next read falls back to 0.
    if (PreferenceStore::HasKey(PPK_START_LONG_BOUGHT)) PreferenceStore::DeleteKey(PPK_START_LONG_BOUGHT);
}

}  // namespace tt
