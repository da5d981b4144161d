// Options: the command line of the tidetail executable.
// Depends on: content/NumberText (the script's file is looked at as it is parsed), AutoplaySkill.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplaySkill.h"

namespace tt {

struct Options {
    bool headless = false;               // no window, fixed 1/60 s frames, render only for screenshots
    std::string dataDir;                 // where every persisted thing lives; empty: the per-user path
    std::string contentDir;              // the asset root; empty: the source or installed assets/
    std::string scene;                   // a build-list name or index to start in; empty: index 0
    std::optional<unsigned long long> seed; // the random seed; unset: a fixed default in headless runs, the clock otherwise
    std::string script;                  // automation script to run
    std::optional<double> seconds;       // end the run after this much game time
    std::string dumpState;               // write the state dump here at exit
    std::string screenshot;              // write the last frame here at exit
    bool validate = false;               // check every content file and exit
    bool verbose = false;                // echo debug lines
    bool autoplay = false;               // let the bot play (when the game provides one)
    autoplay::Skill autoplaySkill = autoplay::Skill::Good;  // how well the bot plays
    int soakRuns = 0;                    // the bot plays this many runs at random levels, checking the saved state after each
};

inline constexpr double kMaxSeconds = 7 * 24 * 3600.0;  // --seconds: a week of game time at most
inline constexpr int kMaxSoakRuns = 1000000;             // --soak: runs at most

// Parses argv; on a bad option returns nullopt and fills `error` with a one-line reason. A
// script must be a readable file; seconds finite, above 0 and at most a week; no value empty.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
// The build index `scene` (a name or an index) names among `buildNames`; 0 for none given,
// -1 when it names no scene of the list.
int SceneIndexIn(const std::string& scene, const std::vector<std::string>& buildNames);
const char* UsageText();

}  // namespace tt
