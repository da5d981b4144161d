// Soak: `tidetail --soak RUNS`, many autoplayed runs in one process. Before each run it draws
// the bot's skill (casual, good or expert, a third each), so runs are lost as well as won; it
// sets the running level ("TEMPLEVEL") to a random level from 1 to 60 and reloads the game
// scene, except after a lost run, whose replay (the fail screen's replay button) is the next
// run, at the same level. Once the bot has seen the run's result through (continue or replay,
// the prize scene and shells on a shell level) and the game scene is back, it checks what the
// game saved:
//   - the wallet ("COINS") is not negative, and equals the balance at the start plus every
//     amount paid in and minus every amount spent since (CoinManager's ledger);
//   - "TEMPLEVEL" rose by exactly one after a won run and stayed after a lost one;
//   - each unlock file that exists is a valid record without a repeated ID;
//   - the preference store is open, on disk, and reads back what it holds;
//   - a replay plays the level that was lost.
// The soak plays through its own bot (which plays on from run to run) and is the app's one frame
// driver for it:
//   Soak soak(seed, runs);
//   while (soak.state() == FrameDriver::State::Going) { soak.BeforeFrame(host); Runtime::Frame(dt); }
//   int exit = soak.Finish();  // prints the report; soak.failures() lists what broke
// Run it in a sanitizer build (scripts/soak) so that a memory error stops it too.
// Depends on: core, storage; the bot (its finished runs, its skill); LevelManager by its Instance.
#pragma once
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "platform/core/Handle.h"
#include "platform/core/Random.h"

namespace tt {

class LevelManager;

class Soak final : public FrameDriver {
public:
    static constexpr int kHighestLevel = 60;  // running levels are drawn from 1 to this

    Soak(unsigned long long seed, int runs);

    // Lets the bot play, watches the game and sets up the next run and its skill; call once before
    // every frame.
    void BeforeFrame(ScriptHost& host) override;
    bool finished() const { return checked_ >= runs_; }
    // Failed when the bot is stuck; Finish prints the report and returns kExitSoakFailed when a
    // check failed.
    State state() const override;
    int Finish() override;
    const std::vector<std::string>& failures() const { return failures_; }
    std::string Report() const;

    // What is wrong with the saved state after a run at `level` that was won or lost; empty
    // when nothing is.
    static std::vector<std::string> CheckSavedState(int level, bool won);
    // What is wrong with the saved wallet against the ledger: `expected` pearls; empty when nothing.
    static std::vector<std::string> CheckWallet(long long expected);

private:
    enum class Stage { Placing, Playing, Returning };

    Autoplay bot_;  // plays every run

    autoplay::Skill DrawSkill();  // the skill of the next run: each a third of the runs

    RandomStream random_;
    int runs_;
    int checked_ = 0;
    int won_ = 0;
    int replays_ = 0;               // runs that were the replay of a lost one
    int played_[3] = {};            // runs checked per skill
    int wonBy_[3] = {};             // ... and won
    int replayOf_ = 0;              // the level lost, whose replay is being played; 0 for none
    int lowest_ = 0, highest_ = 0;  // the running levels played
    Stage stage_ = Stage::Placing;
    Handle<LevelManager> manager_;  // tells a fresh game scene from the one before
    size_t resultsSeen_ = 0;        // the bot's finished runs counted so far
    AutoplayRun last_;              // the run being checked
    long long walletBase_ = 0;      // the balance at the start, less what the ledger held then
    std::vector<std::string> failures_;
};

}  // namespace tt
