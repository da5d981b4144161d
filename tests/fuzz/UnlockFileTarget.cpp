// Fuzz target: the text of an unlock file found in the data directory at start. Reading it loses
// nothing (a file it cannot read whole is kept, byte for byte, as the damaged copy; a sound file
// reads with each ID once, paid if any of its entries is) and leaves a file the next start reads
// without repair; adding an entry keeps every entry read before.
#include <algorithm>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/JsonSerializer.h"
#include "progress/SaveData.h"
#include "tests/fuzz/FuzzTargets.h"

namespace tt::fuzz {
namespace {

constexpr int kAddedId = 7;  // the entry the target adds after reading

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Describe(const std::optional<UnlockedPatterns>& record) { return record ? ToJson(*record) : "nothing"; }

// What a sound file reads as: one entry per ID at the place of its first, paid (or watched) if
// any of its entries is.
UnlockedPatterns Folded(UnlockedPatterns record) {
    std::vector<UnlockEntry> folded;
    for (const UnlockEntry& entry : record.patterns) {
        auto same = std::find_if(folded.begin(), folded.end(), [&](auto& e) { return e.ID == entry.ID; });
        if (same == folded.end()) {
            folded.push_back(entry);
        } else {
            same->paid = same->paid || entry.paid;
            same->watchVideo = same->watchVideo || entry.watchVideo;
        }
    }
    record.patterns = std::move(folded);
    return record;
}

}  // namespace

int UnlockFile(const uint8_t* data, size_t size) {
    static bool setUp = false;
    if (!setUp) {
        setUp = true;
        Log::SetEchoLevel(static_cast<LogLevel>(static_cast<int>(LogLevel::Error) + 1));
        DataDirectory::SetRoot(ScratchFolder("unlock"));
    }
    ScratchFolder("unlock");  // empties it
    Log::Clear();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = DataDirectory::PathOf(SaveData::UnlockedPatternsFilePath);
    const std::filesystem::path damaged = file.string() + ".damaged-1";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << input;
    }
    UnlockedPatterns direct;
    std::string error;
    const bool whole = FromJson(input, direct, error);

    std::optional<UnlockedPatterns> read = SaveData::ReadUnlockedPatternsFromJson();
    if (whole) {
        FUZZ_CHECK(read && ToJson(*read) == ToJson(Folded(direct)), "a sound file read as " + Describe(read));
        FUZZ_CHECK(FileText(file) == input, "a sound file was rewritten");
    } else {
        FUZZ_CHECK(FileText(damaged) == input, "the damaged file was not kept as it was");
        if (std::filesystem::exists(file)) {
            UnlockedPatterns rewritten;
            FUZZ_CHECK(FromJson(FileText(file), rewritten, error), "the repaired file does not read: " + error);
            FUZZ_CHECK(read && ToJson(rewritten) == ToJson(*read), "the repaired file differs from what was read");
        } else {
            FUZZ_CHECK(!read, "entries recovered but not written back: " + Describe(read));
        }
    }

    SaveData::AddAvailablePattern(kAddedId, true);
    std::optional<UnlockedPatterns> after = SaveData::ReadUnlockedPatternsFromJson();
    FUZZ_CHECK(after.has_value(), "nothing read after an add");
    std::vector<UnlockEntry> expected = read ? read->patterns : std::vector<UnlockEntry>{};
    auto added = std::find_if(expected.begin(), expected.end(), [](auto& e) { return e.ID == kAddedId; });
    if (added == expected.end()) expected.push_back({kAddedId, true, false});
    else *added = {kAddedId, true, false};
    UnlockedPatterns want = read.value_or(UnlockedPatterns{});
    want.patterns = expected;
    FUZZ_CHECK(ToJson(*after) == ToJson(want), "after the add: " + ToJson(*after) + ", expected " + ToJson(want));
    return 0;
}

}  // namespace tt::fuzz
