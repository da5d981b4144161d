#include "app/Options.h"

#include <cstdlib>

namespace tt {

const char* UsageText() {
    return "usage: tidetail [--headless] [--data-dir DIR] [--content DIR] [--scene NAME|INDEX] [--seed N]\n"
           "                [--script FILE] [--seconds S] [--dump-state FILE] [--screenshot FILE]\n"
           "                [--autoplay] [--soak RUNS] [--validate] [--verbose]\n";
}

namespace {
bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}
}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--validate") o.validate = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--data-dir") { if (!value(o.dataDir)) return std::nullopt; }
        else if (a == "--content") { if (!value(o.contentDir)) return std::nullopt; }
        else if (a == "--scene") { if (!value(o.scene)) return std::nullopt; }
        else if (a == "--script") { if (!value(o.script)) return std::nullopt; }
        else if (a == "--dump-state") { if (!value(o.dumpState)) return std::nullopt; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return std::nullopt; }
        else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            if (v.empty() || !end || *end || v[0] == '-') {
                error = "--seed needs a whole number, not \"" + v + "\"";
                return std::nullopt;
            }
            o.seed = n;
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            double s = 0;
            if (!ParseNumber(v, s) || s < 0) {
                error = "--seconds needs a number of seconds, not \"" + v + "\"";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (a == "--soak") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || !end || *end || n < 1 || n > 1000000) {
                error = "--soak needs a number of runs from 1 to 1000000, not \"" + v + "\"";
                return std::nullopt;
            }
            o.soakRuns = static_cast<int>(n);
            o.autoplay = true;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace tt
