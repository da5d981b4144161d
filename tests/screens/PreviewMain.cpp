// The tidetail executable with the screen types registered, for previews and screenshots of the
// screens from this folder's scripts (the same command line as tidetail).
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "screens/RegisterScreens.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = tt::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), tt::UsageText());
        return tt::kExitUsage;
    }
    tt::RegisterEverything();
    tt::RegisterScreenTypes();
    return tt::RunApp(*options);
}
