// Replays every fuzz corpus file and every input that once broke a reader (regressions/<target>/)
// through the fuzz targets, so the plain test suite keeps each fixed fault fixed. A broken
// promise aborts the test binary; the last "replay" line names the input.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/fuzz/FuzzTargets.h"

namespace tt::fuzz {
namespace {
namespace fs = std::filesystem;

std::vector<fs::path> InputsOf(const std::string& target) {
    std::vector<fs::path> inputs;
    for (const char* kind : {"corpus", "regressions"}) {
        fs::path folder = fs::path(TT_SOURCE_DIR) / "tests/fuzz" / kind / target;
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

class FuzzReplay : public ::testing::TestWithParam<NamedTarget> {};

TEST_P(FuzzReplay, EveryKeptInputPasses) {
    const NamedTarget& target = GetParam();
    std::vector<fs::path> inputs = InputsOf(target.name);
    ASSERT_FALSE(inputs.empty()) << "no corpus for " << target.name;
    for (const fs::path& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::printf("replay %s\n", input.c_str());
        std::fflush(stdout);
        target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(kTargets),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tt::fuzz
