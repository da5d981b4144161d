// The main of every test program: declares the layers of the shipped build list
// (assets/build.json), as the game does when it reads the build list at start, so scenes and
// templates in tests may name them and no others; then runs the tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/content/Assets.h"
#include "platform/content/ContentError.h"
#include "platform/content/Template.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const std::filesystem::path root = tt::Assets::Root();
    tt::Assets::SetRoot(TT_SOURCE_DIR "/assets");
    try {
        tt::LoadBuildList();
    } catch (const tt::ContentError& e) {
        std::fprintf(stderr, "the shipped build list: %s\n", e.what());
        return 1;
    }
    tt::Assets::SetRoot(root);
    return RUN_ALL_TESTS();
}
