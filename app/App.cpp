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
#include "app/FrameDriver.h"
#include "app/GameHost.h"
#include "app/Soak.h"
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
#include "platform/render/Renderer.h"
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

// What a run has opened, closed again in the reverse order however the run ends (an early
// return before the first frame, a content error, the last frame): the runtime with its host and
// scene, the audio device, the preference store. Declared last in AppRun, so it closes before the
// host and the drivers go.
class Session {
public:
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() {
        if (runtime_) {
            Runtime::SetHost(nullptr);
            Runtime::Shutdown();
        }
        if (audio_) AudioDevice::Close();
        if (store_) PreferenceStore::Close();
    }

    void OpenStore(const std::filesystem::path& file) {
        PreferenceStore::Open(file);
        store_ = true;
    }
    void OpenAudio(AudioDevice::Mode mode) {
        AudioDevice::Open(mode);
        audio_ = true;
    }
    // From here on the runtime holds scenes, built through `host`.
    void StartRuntime(RuntimeHost& host) {
        runtime_ = true;
        Runtime::SetHost(&host);
    }

private:
    bool store_ = false;
    bool audio_ = false;
    bool runtime_ = false;
};

// A frame driver and whether its finishing ends the run (a script does only when nothing else
// keeps the run going).
struct Driven {
    std::unique_ptr<FrameDriver> driver;
    bool finishEndsRun = true;
};

// One run of the app from start to finish; StartApp makes it, StepApp drives it, FinishApp ends it.
struct AppRun {
    const Options options;               // the command line, kept for the steps and the finish
    unsigned long long seed = 0;         // the run's seed (the game's, the bot's and the soak's)
    std::optional<GameHost> host;        // the window, input and rendering
    std::vector<Driven> drivers;         // the script, then the bot or the soak, in that order
    double endAt = -1.0;                 // game time at which the run ends; negative: no such end
    std::chrono::steady_clock::time_point last;  // the previous frame's start, in a window
    int exitCode = kExitOk;              // what the run ends with so far
    bool running = false;                // StepApp has frames to run
    Session session;                     // last: closes first

    explicit AppRun(const Options& o) : options(o) {}
};

std::unique_ptr<AppRun>& Current() {
    static std::unique_ptr<AppRun> run;
    return run;
}

// Reads and checks the script before anything runs, so a broken one changes nothing; null with
// the error printed when it will not do.
std::unique_ptr<ScriptRunner> ReadScript(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "tidetail: cannot read script %s\n", file.c_str());
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    ScriptError error;
    auto commands = ParseScript(ss.str(), error);
    if (!commands || !CheckCalls(*commands, Operations::CheckArgs, error)) {
        std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), error.line, error.message.c_str());
        return nullptr;
    }
    return std::make_unique<ScriptRunner>(std::move(*commands), file);
}

// Everything before the first frame; -1 when the loop is to run, otherwise the exit code.
int Start(AppRun& run) {
    const Options& options = run.options;
    Log::SetEchoLevel(options.verbose ? LogLevel::Debug : (options.headless ? LogLevel::Warning : LogLevel::Info));
    Renderer::LogStats(options.verbose);  // draw calls, triangles and state changes of every frame drawn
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

    std::unique_ptr<ScriptRunner> script;
    if (!options.script.empty() && !(script = ReadScript(options.script))) return kExitScriptError;

    DataDirectory::SetRoot(options.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options.dataDir));
    // One game per data folder: a second copy would write its stale wallet and level over the
    // first one's. The lock comes before the store opens, so the second copy writes nothing.
    if (std::string why; !DataDirectory::LockForThisProcess(why)) {
        ReportDataInUse(why, !options.headless);
        return kExitDataInUse;
    }
    // Before any scene reads an unlock file: opening the store finishes an interrupted save.
    run.session.OpenStore(DataDirectory::PathOf(PreferenceStore::kFileName));
    // Headless runs are silent but still record every sound the game plays.
    run.session.OpenAudio(options.headless ? AudioDevice::Mode::Null : AudioDevice::Mode::Auto);
    GameHost& host = run.host.emplace(options.headless);
    if (script)
        for (auto& pref : script->TakeLeadingPreferences())
            host.SetPreference(pref.words[0], static_cast<int>(pref.number));

    try {
        Runtime::SetBuildList(LoadBuildList());
        Runtime::SetSceneBuilder([](Scene& scene, const BuildEntry& entry) { PopulateScene(scene, entry.file); });
        int start = StartScene(options);
        if (start < 0) return kExitUsage;
        std::string why;
        if (!host.OpenWindow(why)) {
            std::fprintf(stderr, "tidetail: cannot open a window: %s\n", why.c_str());
            return kExitNoWindow;
        }
        run.session.StartRuntime(host);
        Runtime::LoadSceneNow(start);

        // The script's finishing ends a headless run only when nothing else keeps it going; the
        // bot plays along with a script (whose leading prefs, such as the level, came first).
        const bool playsOn = options.autoplay || options.seconds.has_value();
        if (script) run.drivers.push_back({std::move(script), options.headless && !playsOn});
        // A soak lets its bot play run after run at levels it chooses, checking the saved state;
        // the bot by itself stops after the first result, with --seconds it goes on until then.
        if (options.soakRuns > 0)
            run.drivers.push_back({std::make_unique<Soak>(run.seed, options.soakRuns)});
        else if (options.autoplay)
            run.drivers.push_back({std::make_unique<Autoplay>(run.seed, options.seconds.has_value(), options.autoplaySkill)});

        // A headless run ends with its drivers, its --seconds, or after a default span.
        run.endAt = options.seconds ? *options.seconds
                                    : ((!run.drivers.empty() || !options.headless) ? -1.0 : kHeadlessDefaultSeconds);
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
    for (Driven& d : run.drivers) {
        d.driver->BeforeFrame(host);
        const FrameDriver::State state = d.driver->state();
        if (state == FrameDriver::State::Failed || host.quitRequested()) return false;
        if (state == FrameDriver::State::Finished && d.finishEndsRun) return false;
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
    if (early >= 0) run.reset();  // the session closes what was opened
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
    std::unique_ptr<AppRun> current = std::move(Current());
    if (!current) return kExitOk;
    AppRun& run = *current;
    const Options& options = run.options;
    int exitCode = run.exitCode;
    if (exitCode != kExitContentError) {
        // Every driver reports; the first one with something against the run gives the exit code.
        for (Driven& d : run.drivers) {
            const int code = d.driver->Finish();
            if (exitCode == kExitOk) exitCode = code;
        }
    }

    if (exitCode == kExitOk || exitCode == kExitScriptError) {
        std::string why;
        if (!options.dumpState.empty() && !WriteStateDump(options.dumpState, why))
            std::fprintf(stderr, "tidetail: %s\n", why.c_str());
        if (!options.screenshot.empty() && !run.host->Screenshot(options.screenshot, why))
            std::fprintf(stderr, "tidetail: %s\n", why.c_str());
    }
    return exitCode;  // `current` goes: the session shuts everything down
}

int RunApp(const Options& options) {
    int early = StartApp(options);
    if (early >= 0) return early;
    while (StepApp()) {
    }
    return FinishApp();
}

}  // namespace tt
