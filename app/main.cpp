// tidetail: the game's executable.
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = tt::ParseOptions(args, error);
    // A command line that does not parse ends here with the reason and the usage on stderr, before
    // RunApp starts anything.
    if (!options) {
        std::fprintf(stderr, "tidetail: %s\n%s", error.c_str(), tt::UsageText());
        return tt::kExitUsage;
    }
    return tt::RunApp(*options);
}
