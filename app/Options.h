// Options: the command line of the tidetail executable.
// Depends on: nothing.
#pragma once
#include <optional>
#include <string>
#include <vector>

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
    int soakRuns = 0;                    // the bot plays this many runs at random levels, checking the saved state after each
};

// Parses argv; on a bad option returns nullopt and fills `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();

}  // namespace tt
