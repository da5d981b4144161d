/*
 * Plays the bot through run after run and compares what the game saved after each with what that
 * run should have left. BeforeFrame moves the stage from Placing to Playing to Returning, and a
 * finished run is judged only when a new LevelManager shows up in scene 0. The two static checks
 * return their findings as text, which BeforeFrame labels with the run and adds to failures_.
 * Report sums up the totals and that list, and Finish turns the outcome into an exit code.
 */
#include "app/Soak.h"

#include <cstdio>
#include <set>

#include "game/LevelManager.h"
#include "platform/content/Reflect.h"
#include "platform/core/Runtime.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PreferenceStore.h"
#include "progress/CoinManager.h"
#include "progress/SaveData.h"

namespace tt {
namespace {

// What is wrong with one unlock file, if it exists: it must be an object with its selection key
// and a list of entries, each with an integer ID (none repeated) and the two flags.
void CheckUnlockFile(const std::string& file, const char* selectionKey, std::vector<std::string>& out) {
    std::optional<std::string> text = DataDirectory::ReadText(file);
    if (!text) return;  // never written yet
    const Json record = Json::parse(*text, nullptr, false);
    const std::string name = DataDirectory::NormalName(file);
    if (record.is_discarded() || !record.is_object()) {
        out.push_back(name + " is not a JSON object");
        return;
    }
    // A bad selection key does not end the check, so faults in the entries are still reported.
    // contains comes first because indexing a const Json needs the key to exist.
    if (!record.contains(selectionKey) || !record[selectionKey].is_number_integer())
        out.push_back(name + " has no integer \"" + selectionKey + "\"");
    if (!record.contains("patterns") || !record["patterns"].is_array()) {
        out.push_back(name + " has no list of entries");
        return;
    }
    std::set<int> ids;
    size_t position = 0;
    for (const Json& entry : record["patterns"]) {
        ++position;
        // The object test must come first, since value throws on anything else. A missing flag
        // falls back to null, which is not a boolean, so it counts as malformed too.
        if (!entry.is_object() || !entry.contains("ID") || !entry["ID"].is_number_integer() ||
            !entry.value("payed", Json()).is_boolean() || !entry.value("watchVideo", Json()).is_boolean()) {
            // Named by place and kind, not written out: a damaged entry may nest past any stack.
            out.push_back(name + " holds a malformed entry (" + entry.type_name() + ") at position " +
                          std::to_string(position));
            continue;
        }
        if (!ids.insert(entry["ID"].get<int>()).second)
            out.push_back(name + " holds ID " + std::to_string(entry["ID"].get<int>()) + " twice");
    }
}

}  // namespace

Soak::Soak(unsigned long long seed, int runs) : bot_(seed, /*keepPlaying=*/true), random_(seed ^ 0x5eed50a4ULL), runs_(runs) {
    const CoinManager* wallet = CoinManager::Instance.Get();
    const long long balance = PreferenceStore::GetInt("COINS", wallet ? wallet->Coins() : 0);
    // Takes out what the ledger already holds, so later totals can be applied whole. With 120
    // coins, 50 paid in and 20 out, the base is 90; at 80 in and 20 out the check then expects
    // 150.
    walletBase_ = balance - CoinManager::PaidIn() + CoinManager::PaidOut();
}

std::vector<std::string> Soak::CheckWallet(long long expected) {
    std::vector<std::string> out;
    const int coins = PreferenceStore::GetInt("COINS", 0);
    if (coins != expected)
        out.push_back("the wallet holds " + std::to_string(coins) + ", but what was paid in and spent makes " +
                      std::to_string(expected));
    return out;
}

std::vector<std::string> Soak::CheckSavedState(int level, bool won) {
    std::vector<std::string> out;
    if (!PreferenceStore::IsOpen() || !PreferenceStore::IsPersistent()) {
        out.push_back("the preference store is not open on disk");
        return out;
    }
    const std::map<std::string, int32_t> all = PreferenceStore::All();
    for (const auto& [key, value] : all)
        if (PreferenceStore::GetInt(key, value + 1) != value) out.push_back("preference \"" + key + "\" reads back wrong");
    const int coins = PreferenceStore::GetInt("COINS", 0);
    if (coins < 0) out.push_back("the wallet holds " + std::to_string(coins));
    // Winning level 12 must leave 13, and losing it 12. Winning level 60 expects 61: the limit
    // holds for drawn levels only.
    const int expected = won ? level + 1 : level;
    const int now = PreferenceStore::GetInt("TEMPLEVEL", 1);
    if (now != expected)
        out.push_back("TEMPLEVEL is " + std::to_string(now) + " after " + (won ? "winning" : "losing") + " level " +
                      std::to_string(level) + ", not " + std::to_string(expected));
    CheckUnlockFile(SaveData::UnlockedPatternsFilePath, "tail_id", out);
    CheckUnlockFile(SaveData::UnlockedHairMaterialsFilePath, "hair_id", out);
    return out;
}

autoplay::Skill Soak::DrawSkill() {
    // The upper bound is left out, so this gives 0, 1 or 2, which also index played_ and wonBy_.
    return static_cast<autoplay::Skill>(random_.Range(0, 3));
}

void Soak::BeforeFrame(ScriptHost& host) {
    bot_.BeforeFrame(host);
    if (bot_.stuck() || finished()) return;
    Autoplay& bot = bot_;
    if (stage_ == Stage::Playing && bot.runs().size() > resultsSeen_) {
        resultsSeen_ = bot.runs().size();
        last_ = bot.runs().back();
        stage_ = Stage::Returning;
    }
    LevelManager* manager = LevelManager::Instance.Get();
    // Lets each game scene through once, by comparing its manager with the last one seen. Until
    // the scene has changed, a finished run waits in Returning. The scene loaded after Placing
    // also passes, but with the stage at Playing it only updates manager_.
    if (Runtime::ActiveBuildIndex() != 0 || !manager || manager_.Get() == manager) return;
    manager_ = manager;  // a fresh game scene

    if (stage_ == Stage::Returning) {
        // Must run before a new level is placed, which overwrites the TEMPLEVEL being checked.
        std::vector<std::string> found = CheckSavedState(last_.level, last_.won);
        for (std::string& failure : CheckWallet(walletBase_ + CoinManager::PaidIn() - CoinManager::PaidOut()))
            found.push_back(std::move(failure));
        if (replayOf_ != 0 && last_.level != replayOf_)
            found.push_back("the replay of level " + std::to_string(replayOf_) + " played level " + std::to_string(last_.level));
        for (const std::string& failure : found)
            failures_.push_back("run " + std::to_string(checked_ + 1) + " (level " + std::to_string(last_.level) + ", \"" +
                                last_.name + "\", " + autoplay::SkillName(last_.skill) + "): " + failure);
        ++checked_;
        const int skill = static_cast<int>(last_.skill);
        ++played_[skill];
        if (last_.won) {
            ++won_;
            ++wonBy_[skill];
        }
        lowest_ = checked_ == 1 ? last_.level : std::min(lowest_, last_.level);
        highest_ = std::max(highest_, last_.level);
        if (finished()) return;
        // A lost run is played again as a player would: the replay button has reloaded the scene
        // at the same level. A lost replay is left for a new level.
        const bool replay = !last_.won && replayOf_ == 0;
        // Goes back to 0 after a win or a lost replay, so the next loss on a freshly drawn level
        // gets its own replay.
        replayOf_ = replay ? last_.level : 0;
        if (replay) {
            ++replays_;
            bot.UseSkill(DrawSkill());
            stage_ = Stage::Playing;
            return;
        }
        stage_ = Stage::Placing;
    }
    // Reached at the first game scene, and also straight after a checked run in the same frame,
    // without waiting for another scene.
    if (stage_ == Stage::Placing) {
        bot.UseSkill(DrawSkill());
        const int level = random_.Range(1, kHighestLevel + 1);
        // Stored before the reload, so that the new scene starts with this level already in place.
        PreferenceStore::SetInt("TEMPLEVEL", level);
        Runtime::ReloadActiveScene();
        stage_ = Stage::Playing;
    }
}

FrameDriver::State Soak::state() const {
    // A stuck bot outranks a full count of runs, here and in Finish.
    if (bot_.stuck()) return State::Failed;
    return finished() ? State::Finished : State::Going;
}

int Soak::Finish() {
    // The report goes out even when the bot is stuck, so the results of the runs checked until
    // then are not lost.
    std::fputs(Report().c_str(), stdout);
    std::fflush(stdout);
    if (bot_.stuck()) {
        std::fprintf(stderr, "tidetail: autoplay stuck: %s\n", bot_.stuckReason().c_str());
        return kExitScriptError;
    }
    return failures_.empty() ? kExitOk : kExitSoakFailed;
}

std::string Soak::Report() const {
    std::string skills;
    for (int k = 0; k < 3; ++k)
        skills += std::string(k ? ", " : "") + autoplay::SkillName(static_cast<autoplay::Skill>(k)) + " " +
                  std::to_string(wonBy_[k]) + " of " + std::to_string(played_[k]);
    std::string out = "soak: " + std::to_string(checked_) + " runs checked, " + std::to_string(won_) + " won (" + skills +
                      "), " + std::to_string(replays_) + " replays, levels " +
                      std::to_string(lowest_) + " to " + std::to_string(highest_) + ", wallet " +
                      std::to_string(PreferenceStore::GetInt("COINS", 0)) + ", " + std::to_string(failures_.size()) +
                      " failures\n";
    for (const std::string& failure : failures_) out += "soak: FAILED " + failure + "\n";
    return out;
}

}  // namespace tt
