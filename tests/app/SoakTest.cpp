// The soak's check of the saved state after a run, on small data folders each broken one way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "app/Soak.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PreferenceStore.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace tt::test {
namespace {

// The IDs skip 1, and the sound state still passes: they must not repeat, but they need not be
// consecutive.
const char* kPatterns = R"({"tail_id":0,"patterns":[{"ID":0,"payed":true,"watchVideo":false},{"ID":2,"payed":true,"watchVideo":false}]})";
// An entry that is not paid for is part of a sound state too.
const char* kHairs = R"({"hair_id":1,"patterns":[{"ID":0,"payed":true,"watchVideo":false},{"ID":1,"payed":false,"watchVideo":false}]})";

TEST(SoakCheck, EachBrokenRuleIsNamedAndASoundStatePasses) {
    struct Case {
        const char* what;
        int coins;
        int templevel;          // stored after a won run at level 7
        const char* patterns;   // nullptr: no file
        const char* hairs;
        const char* expected;   // "" for no failure
    };
    // An entry nested 100,000 deep: named, never written out.
    const std::string deepEntry = R"({"tail_id":0,"patterns":[)" + std::string(100000, '[') + std::string(100000, ']') + "]}";
    // Winning level 7 must leave TEMPLEVEL at 8, so both 9 and 7 are failures. The deep entry is
    // the first in its list and is reported as position 1, so positions count from 1. Its case
    // borrows the text of `deepEntry`, which must outlive this array.
    const Case cases[] = {
        {"sound state", 40, 8, kPatterns, kHairs, ""},
        {"entry nested past any stack", 40, 8, deepEntry.c_str(), kHairs, "malformed entry (array) at position 1"},
        {"no unlock files yet", 0, 8, nullptr, nullptr, ""},
        {"wallet below zero", -5, 8, kPatterns, kHairs, "the wallet holds -5"},
        {"level advanced twice", 40, 9, kPatterns, kHairs, "TEMPLEVEL is 9 after winning level 7, not 8"},
        {"level not advanced", 40, 7, kPatterns, kHairs, "TEMPLEVEL is 7 after winning level 7, not 8"},
        {"repeated pattern", 40, 8,
         R"({"tail_id":0,"patterns":[{"ID":3,"payed":true,"watchVideo":false},{"ID":3,"payed":false,"watchVideo":false}]})",
         kHairs, "UnlockedPatterns.json holds ID 3 twice"},
        {"torn hair file", 40, 8, kPatterns, R"({"hair_id":1,"patterns":[{"ID":0,"pay)", "UnlockedHairMaterials.json is not a JSON object"},
        {"entry without flags", 40, 8, R"({"tail_id":0,"patterns":[{"ID":1}]})", kHairs, "malformed entry"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that "no unlock files yet" does not find the files of the
        // cases before it.
        TempFolder folder;
        // The root is set first, because PathOf on the next line builds the store's path from it.
        DataDirectory::SetRoot(folder.Path());
        PreferenceStore::Open(DataDirectory::PathOf(PreferenceStore::kFileName));
        PreferenceStore::SetInt("COINS", c.coins);
        PreferenceStore::SetInt("TEMPLEVEL", c.templevel);
        // A null text means the file is not written at all; a null pointer must not be streamed.
        // The stream closes with the statement, so the check reads a complete file.
        if (c.patterns) std::ofstream(folder.Path() / "UnlockedPatterns.json") << c.patterns;
        if (c.hairs) std::ofstream(folder.Path() / "UnlockedHairMaterials.json") << c.hairs;

        const std::vector<std::string> failures = Soak::CheckSavedState(7, true);
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(failures.empty()) << c.what << ": " << (failures.empty() ? "" : failures[0]);
        } else {
            // Other failures may stand beside the expected one, while a sound state must give
            // none.
            EXPECT_THAT(failures, ::testing::Contains(::testing::HasSubstr(c.expected))) << c.what;
        }
        // The next case opens the store on another folder, so this one is closed first.
        PreferenceStore::Close();
    }
}

TEST(SoakCheck, ALostRunKeepsTheLevel) {
    TempFolder folder;
    DataDirectory::SetRoot(folder.Path());
    PreferenceStore::Open(DataDirectory::PathOf(PreferenceStore::kFileName));
    PreferenceStore::SetInt("TEMPLEVEL", 12);
    // The stored level stays 12 throughout and the level said to be lost changes: 12 agrees with
    // it, 11 does not. COINS and the unlock files are not written, and that alone is no failure.
    EXPECT_TRUE(Soak::CheckSavedState(12, false).empty());
    EXPECT_THAT(Soak::CheckSavedState(11, false), ::testing::Contains(::testing::HasSubstr("after losing level 11")));
    PreferenceStore::Close();
}

TEST(SoakCheck, TheWalletMustMatchWhatWasPaidInAndSpent) {
    TempFolder folder;
    DataDirectory::SetRoot(folder.Path());
    PreferenceStore::Open(DataDirectory::PathOf(PreferenceStore::kFileName));
    // The stored amount stays at 540 while the expected one varies. A wallet holding 40 more than
    // was earned and spent is a failure, though the amount itself is a valid one.
    PreferenceStore::SetInt("COINS", 540);
    EXPECT_TRUE(Soak::CheckWallet(540).empty());
    EXPECT_THAT(Soak::CheckWallet(500), ::testing::Contains(::testing::HasSubstr("the wallet holds 540, but what was paid in and spent makes 500")));
    PreferenceStore::Close();
}

}  // namespace
}  // namespace tt::test
