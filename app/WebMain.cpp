// tidetail in a browser: main() for the WebAssembly build. The page (web/shell.js) has read the
// data folder in from IndexedDB before main runs and passes the command line (none for a
// player; the browser tests pass scripts and dumps). The browser owns the loop: StartApp, then
// one StepApp per animation frame (headless runs, which need no drawing, as many as fit in a
// frame's time), then FinishApp and a last copy of the data folder to IndexedDB.
#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/StateDump.h"
#include "platform/storage/StorageEvents.h"

namespace {

constexpr const char* kDataFolder = "/data";     // mounted on IndexedDB by the page
constexpr const char* kContentFolder = "/assets";  // the preloaded asset root
constexpr double kHeadlessBudgetMs = 12.0;         // headless frames per animation frame: up to this long

bool g_headless = false;  // the run's --headless, for the step's budget

// The page copies the data folder to IndexedDB soon after a commit (several commits in a row make
// one copy), and when the page is hidden or closed.
void RequestFlush() {
    EM_ASM({ if (Module.tidetailCommitted) Module.tidetailCommitted(); });
}

void Step() {
    bool going = true;
    if (g_headless) {
        auto start = std::chrono::steady_clock::now();
        do {
            going = tt::StepApp();
        } while (going && std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() <
                              kHeadlessBudgetMs);
    } else {
        going = tt::StepApp();
    }
    if (going) return;
    emscripten_cancel_main_loop();
    int code = tt::FinishApp();
    std::fflush(stdout);
    std::fflush(stderr);
    EM_ASM({ if (Module.tidetailFinished) Module.tidetailFinished($0); }, code);
}

}  // namespace

// The page's door for the browser tests: the state dump of the running game, written to `path`
// in the page's file system (Module.ccall('tidetail_dump_state', 'number', ['string'], [path])).
extern "C" EMSCRIPTEN_KEEPALIVE int tidetail_dump_state(const char* path) {
    std::string why;
    if (tt::WriteStateDump(path, why)) return 1;
    std::fprintf(stderr, "tidetail: %s\n", why.c_str());
    return 0;
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = tt::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "tidetail: %s\n%s", error.c_str(), tt::UsageText());
        EM_ASM({ if (Module.tidetailFinished) Module.tidetailFinished($0); }, static_cast<int>(tt::kExitUsage));
        return tt::kExitUsage;
    }
    if (options->dataDir.empty()) options->dataDir = kDataFolder;
    if (options->contentDir.empty()) options->contentDir = kContentFolder;
    g_headless = options->headless;
    tt::StorageEvents::SetCommitListener(RequestFlush);
    int early = tt::StartApp(*options);
    if (early >= 0) {
        EM_ASM({ if (Module.tidetailFinished) Module.tidetailFinished($0); }, early);
        return early;
    }
    EM_ASM({ if (Module.tidetailStarted) Module.tidetailStarted(); });
    emscripten_set_main_loop(Step, 0, 1);  // never returns: the browser calls Step from now on
    return 0;
}
