#include "app/App.h"
#include "game/RegisterGame.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/Autoplay.h"
#include "app/Soak.h"
#include "app/GameHost.h"
#include "app/Script.h"
#include "app/StateDump.h"
#include "app/Validate.h"
#include "platform/audio/AudioDevice.h"
#include "platform/content/Assets.h"
#include "platform/content/Operations.h"
#include "platform/content/Template.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PreferenceStore.h"

#ifndef TT_DEFAULT_ASSETS
#define TT_DEFAULT_ASSETS "assets"
#endif

namespace tt {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;   // headless runs are repeatable frame by frame
constexpr double kHeadlessDefaultSeconds = 10.0; // a headless run with nothing to end it stops here

std::filesystem::path DefaultDataDir() {
    if (char* path = SDL_GetPrefPath("Tidetail", "Tidetail")) {
        std::filesystem::path p(path);
        SDL_free(path);
        return p;
    }
    return std::filesystem::current_path() / "tidetail-data";
}

std::filesystem::path DefaultContentDir() {
    // Next to an installed executable first, then the source tree the build came from.
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path installed = std::filesystem::path(base) / "assets";
        SDL_free(base);
        if (std::filesystem::exists(installed / "build.json")) return installed;
    }
    return TT_DEFAULT_ASSETS;
}

void ReportDataInUse(const std::string& why, bool windowed) {
    const std::string text = why + ". Close the other copy first; this one exits without saving anything.";
    std::fprintf(stderr, "tidetail: %s\n", text.c_str());
    if (windowed) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tidetail is already running", text.c_str(), nullptr);
}

int StartScene(const Options& options) {
    std::vector<std::string> names;
    for (const BuildEntry& entry : Runtime::BuildList()) names.push_back(entry.name);
    int index = SceneIndexIn(options.scene, names);
    if (index < 0) std::fprintf(stderr, "tidetail: no scene \"%s\" in the build list\n", options.scene.c_str());
    return index;
}

// One run of the app from start to finish; StartApp makes it, StepApp drives it, FinishApp ends it.
struct AppRun {
    const Options options;               // the command line, kept for the steps and the finish
    unsigned long long seed = 0;         // the run's seed (the game's, the bot's and the soak's)
    std::optional<ScriptRunner> script;  // the automation script, if any
    std::optional<GameHost> host;        // the window, input and rendering
    std::optional<Autoplay> bot;         // the playtest bot, with --autoplay
    std::optional<Soak> soak;            // the soak, with --soak
    double endAt = -1.0;                 // game time at which the run ends; negative: no such end
    std::chrono::steady_clock::time_point last;  // the previous frame's start, in a window
    int exitCode = kExitOk;              // what the run ends with so far
    bool running = false;                // StepApp has frames to run

    explicit AppRun(const Options& o) : options(o) {}
};

std::unique_ptr<AppRun>& Current() {
    static std::unique_ptr<AppRun> run;
    return run;
}

// Everything before the first frame; -1 when the loop is to run, otherwise the exit code.
int Start(AppRun& run) {
    const Options& options = run.options;
    Log::SetEchoLevel(options.verbose ? LogLevel::Debug : (options.headless ? LogLevel::Warning : LogLevel::Info));
    run.seed = options.seed ? *options.seed
                            : (options.headless ? 12345ull
                                                : static_cast<unsigned long long>(
                                                      std::chrono::steady_clock::now().time_since_epoch().count()));
    Random::Seed(run.seed);
    RegisterEverything();
    Assets::SetRoot(options.contentDir.empty() ? DefaultContentDir() : std::filesystem::path(options.contentDir));

    if (options.validate) {
        auto errors = ValidateContent();
        for (auto& e : errors) std::fprintf(stderr, "%s\n", e.what());
        std::printf("validate: %zu error%s in %s\n", errors.size(), errors.size() == 1 ? "" : "s",
                    Assets::Root().string().c_str());
        return errors.empty() ? kExitOk : kExitContentError;
    }

    // The script is read before anything runs, so a broken one changes nothing.
    if (!options.script.empty()) {
        std::ifstream in(options.script);
        if (!in) {
            std::fprintf(stderr, "tidetail: cannot read script %s\n", options.script.c_str());
            return kExitScriptError;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        ScriptError error;
        auto commands = ParseScript(ss.str(), error);
        if (!commands || !CheckCalls(*commands, Operations::CheckArgs, error)) {
            std::fprintf(stderr, "%s:%d: %s\n", options.script.c_str(), error.line, error.message.c_str());
            return kExitScriptError;
        }
        run.script.emplace(std::move(*commands));
    }

    DataDirectory::SetRoot(options.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options.dataDir));
    // One game per data folder: a second copy would write its stale wallet and level over the
    // first one's. The lock comes before the store opens, so the second copy writes nothing.
    if (std::string why; !DataDirectory::LockForThisProcess(why)) {
        ReportDataInUse(why, !options.headless);
        return kExitDataInUse;
    }
    // Before any scene reads an unlock file: opening the store finishes an interrupted save.
    PreferenceStore::Open(DataDirectory::PathOf(PreferenceStore::kFileName));
    // Headless runs are silent but still record every sound the game plays.
    AudioDevice::Open(options.headless ? AudioDevice::Mode::Null : AudioDevice::Mode::Auto);
    GameHost& host = run.host.emplace(options.headless);
    if (run.script)
        for (auto& pref : run.script->TakeLeadingPreferences())
            host.SetPreference(pref.words[0], static_cast<int>(pref.number));

    try {
        Runtime::SetBuildList(LoadBuildList());
        Runtime::SetSceneBuilder([](Scene& scene, const BuildEntry& entry) { PopulateScene(scene, entry.file); });
        int start = StartScene(options);
        if (start < 0) return kExitUsage;
        std::string why;
        if (!host.OpenWindow(why)) {
            std::fprintf(stderr, "tidetail: cannot open a window: %s\n", why.c_str());
            return kExitUsage;
        }
        Runtime::SetHost(&host);
        Runtime::LoadSceneNow(start);

        // The bot plays along with a script (whose leading prefs, such as the level, came first);
        // by itself it stops after the first result, with --seconds it goes on until then.
        if (options.autoplay)
            run.bot.emplace(run.seed, options.seconds.has_value() || options.soakRuns > 0, options.autoplaySkill);
        // A soak lets the bot play run after run at levels it chooses, checking the saved state.
        if (options.soakRuns > 0) run.soak.emplace(run.seed, options.soakRuns);

        // A headless run ends with its bot, its script, its --seconds, or after a default span.
        run.endAt = options.seconds ? *options.seconds
                                    : ((run.bot || run.script || !options.headless) ? -1.0 : kHeadlessDefaultSeconds);
        run.last = std::chrono::steady_clock::now();
    } catch (const ContentError& e) {
        std::fprintf(stderr, "tidetail: content error: %s\n", e.what());
        run.exitCode = kExitContentError;
        return -1;  // the finish still shuts everything down
    }
    run.running = true;
    return -1;
}

// One pass of the loop; false once the run has ended.
bool Step(AppRun& run) {
    const Options& options = run.options;
    GameHost& host = *run.host;
    if (host.quitRequested()) return false;
    if (run.script) {
        ScriptError error;
        if (!run.script->BeforeFrame(host, error)) {
            std::fprintf(stderr, "%s:%d: %s\n", options.script.c_str(), error.line, error.message.c_str());
            run.exitCode = kExitScriptError;
            return false;
        }
        if (host.quitRequested()) return false;
        if (run.script->finished() && !options.seconds && options.headless && !run.bot) return false;
    }
    if (run.bot) {
        run.bot->BeforeFrame(host);
        if (run.bot->finished()) return false;
        if (run.bot->stuck()) {
            run.exitCode = kExitScriptError;
            return false;
        }
    }
    if (run.soak) {
        run.soak->BeforeFrame(*run.bot);
        if (run.soak->finished()) return false;
    }
    float frame = kHeadlessFrame;
    if (!options.headless) {
        // In a window time is real, but a stall never becomes one huge step; while the
        // window is away the game stands still.
        host.PollWindowEvents();
        auto now = std::chrono::steady_clock::now();
        frame = std::min(0.1f, std::chrono::duration<float>(now - run.last).count());
        run.last = now;
        if (host.backgrounded()) {
#ifndef __EMSCRIPTEN__
            SDL_Delay(50);  // the browser stops calling a hidden page by itself
#endif
            return true;
        }
    }
    Runtime::Frame(frame);
    return !(run.endAt >= 0 && Time::time + 1e-9 >= run.endAt);
}

}  // namespace

int StartApp(const Options& options) {
    auto& run = Current();
    run = std::make_unique<AppRun>(options);
    int early = Start(*run);
    if (early >= 0) {
        if (run->host) {
            Runtime::SetHost(nullptr);
            Runtime::Shutdown();
            AudioDevice::Close();
            PreferenceStore::Close();
        }
        run.reset();
    }
    return early;
}

bool StepApp() {
    AppRun* run = Current().get();
    if (!run || !run->running) return false;
    try {
        if (!Step(*run)) run->running = false;
    } catch (const ContentError& e) {
        std::fprintf(stderr, "tidetail: content error: %s\n", e.what());
        run->exitCode = kExitContentError;
        run->running = false;
    }
    return run->running;
}

int FinishApp() {
    auto& current = Current();
    if (!current) return kExitOk;
    AppRun& run = *current;
    const Options& options = run.options;
    GameHost& host = *run.host;
    int exitCode = run.exitCode;
    if (exitCode != kExitContentError) {
        if (run.soak) {
            std::fputs(run.soak->Report().c_str(), stdout);
            if (!run.soak->failures().empty() && exitCode == kExitOk) exitCode = kExitSoakFailed;
        } else if (run.bot) {
            std::fputs(run.bot->Report().c_str(), stdout);
        }
        std::fflush(stdout);
        if (run.bot && run.bot->stuck()) std::fprintf(stderr, "tidetail: autoplay stuck: %s\n", run.bot->stuckReason().c_str());
    }

    if (exitCode == kExitOk || exitCode == kExitScriptError) {
        std::string why;
        if (!options.dumpState.empty() && !WriteStateDump(options.dumpState, why))
            std::fprintf(stderr, "tidetail: %s\n", why.c_str());
        if (!options.screenshot.empty() && !host.Screenshot(options.screenshot, why))
            std::fprintf(stderr, "tidetail: %s\n", why.c_str());
    }
    Runtime::SetHost(nullptr);
    Runtime::Shutdown();
    AudioDevice::Close();
    PreferenceStore::Close();
    current.reset();
    return exitCode;
}

int RunApp(const Options& options) {
    int early = StartApp(options);
    if (early >= 0) return early;
    while (StepApp()) {
    }
    return FinishApp();
}

}  // namespace tt
