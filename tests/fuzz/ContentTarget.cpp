// Fuzz target: a scene or template file's text. The validator's check must report every fault
// as a ContentError naming the file; a file it finds sound must then build and wake in a live
// scene without an error, as the game would load it.
#include <fstream>
#include <memory>
#include <system_error>

#include "app/App.h"
#include "game/RegisterGame.h"
#include "platform/audio/AudioDevice.h"
#include "platform/content/Assets.h"
#include "platform/content/Template.h"
#include "platform/core/Journal.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/storage/DataDirectory.h"
#include "tests/fuzz/FuzzTargets.h"

namespace tt::fuzz {
namespace {
namespace fs = std::filesystem;

constexpr const char* kInput = "fuzz/input.json";  // where the input sits under the asset root

// An asset root holding the shipped content (so the input may name real templates, materials
// and clips) and a folder of its own for the input.
void SetUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    // Keep log lines (components log what they refuse) without echoing thousands of them.
    Log::SetEchoLevel(static_cast<LogLevel>(static_cast<int>(LogLevel::Error) + 1));
    RegisterEverything();
    AudioDevice::Open(AudioDevice::Mode::Null);
    fs::path root = ScratchFolder("content");
    fs::path shipped = fs::absolute(fs::path(TT_SOURCE_DIR) / "assets");
    for (const auto& entry : fs::directory_iterator(shipped))
        fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    fs::create_directory(root / "fuzz");
    Assets::SetRoot(root);
    DataDirectory::SetRoot(ScratchFolder("content-data"));
}

void CheckNamesTheFile(const std::vector<ContentError>& errors) {
    for (const ContentError& e : errors)
        FUZZ_CHECK(!e.file().empty() && !e.reason().empty(), std::string("an error without file or reason: ") + e.what());
}

}  // namespace

int Content(const uint8_t* data, size_t size) {
    SetUpOnce();
    {
        std::ofstream out(Assets::PathOf(kInput), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Every input starts from the files on disk, not from what an earlier input left cached.
    Assets::ClearCache();
    Log::Clear();
    Journal::Clear();
    Time::Reset();

    std::vector<ContentError> sceneErrors = CheckContentFile(kInput, ContentKind::Scene);
    std::vector<ContentError> templateErrors = CheckContentFile(kInput, ContentKind::Template);
    CheckNamesTheFile(sceneErrors);
    CheckNamesTheFile(templateErrors);

    if (sceneErrors.empty() || templateErrors.empty()) {
        Runtime::SetActiveScene(std::make_unique<Scene>("fuzz", 0));
        try {
            if (sceneErrors.empty()) PopulateScene(*Runtime::ActiveScene(), kInput);
            if (templateErrors.empty()) Instantiate(*Assets::Load<Template>(kInput), nullptr);
        } catch (const ContentError& e) {
            FUZZ_CHECK(false, std::string("the check passed but loading failed: ") + e.what());
        }
        Runtime::Shutdown();
    }
    return 0;
}

}  // namespace tt::fuzz
