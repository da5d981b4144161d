// FuzzTargets: one entry function per reader of outside text (content files, automation scripts,
// saved records, unlock files) and of font files. The libFuzzer executables (FuzzMain.cpp) call one of them per
// input; the replay test (ReplayTest.cpp) feeds them every corpus file and every input that once
// broke something. Each entry sets up what its reader needs on first use, reads one input and
// checks the reader's promises; a broken promise aborts with FUZZ_CHECK's message.
// Depends on: nothing but the standard library (the targets depend on what they read).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace tt::fuzz {

using Target = int (*)(const uint8_t* data, size_t size);

// A scene or template file's text, checked and built with every component type registered.
int Content(const uint8_t* data, size_t size);
// An automation script, parsed and run against a fake game.
int Script(const uint8_t* data, size_t size);
// A saved record holding a list of records, read and written back.
int JsonRecord(const uint8_t* data, size_t size);
// The unlock files' text, read, repaired and added to.
int UnlockFile(const uint8_t* data, size_t size);
// A font file's bytes, checked, then measured and baked into an atlas.
int Font(const uint8_t* data, size_t size);

struct NamedTarget {
    const char* name;  // the folder of its corpus and regressions, and the executable's suffix
    Target run;        // the entry function
};
inline constexpr NamedTarget kTargets[] = {
    {"content", Content},
    {"script", Script},
    {"json_record", JsonRecord},
    {"unlock_file", UnlockFile},
    {"font", Font},
};

// A fresh folder of this process under the system temp folder (one per `purpose`), made on
// first use and emptied by every later call.
std::filesystem::path ScratchFolder(const std::string& purpose);

[[noreturn]] inline void Broken(const char* file, int line, const char* condition, const std::string& detail) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s %s\n", file, line, condition, detail.c_str());
    std::abort();
}

}  // namespace tt::fuzz

// Aborts (a crash the fuzzer keeps) when a promise of the reader does not hold.
#define FUZZ_CHECK(condition, detail) \
    ((condition) ? (void)0 : ::tt::fuzz::Broken(__FILE__, __LINE__, #condition, (detail)))
