/*
 * Turns the command line into an Options record in one pass from left to right, where each option
 * that needs a value also consumes the argument after it. The first bad argument stops the parse
 * with a one-line reason and no record, so a caller never sees half-read options. Numbers and the
 * script file are checked on the way, but a scene stays plain text until SceneIndexIn matches it
 * against the build list.
 */
#include "app/Options.h"

#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/content/NumberText.h"

namespace tt {

const char* UsageText() {
    return "usage: tidetail [--headless] [--data-dir DIR] [--content DIR] [--scene NAME|INDEX] [--seed N]\n"
           "                [--script FILE] [--seconds S] [--dump-state FILE] [--screenshot FILE]\n"
           "                [--autoplay] [--autoplay-skill casual|good|expert] [--soak RUNS] [--validate] [--verbose]\n";
}

namespace {

// A readable regular file: a folder, a missing file or one without read permission is not a script.
bool ReadableFile(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports a path that cannot be examined as false instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    return static_cast<bool>(std::ifstream(path));
}

}  // namespace

int SceneIndexIn(const std::string& scene, const std::vector<std::string>& buildNames) {
    if (scene.empty()) return 0;
    // Text that reads as a number is taken as an index and never compared with the names. With
    // three scenes "2" gives 2 and "3" gives -1. Should a name occur twice, the later index wins.
    int index = -1;
    if (!ParseNumberText(scene, index))
        for (size_t i = 0; i < buildNames.size(); ++i)
            if (buildNames[i] == scene) index = static_cast<int>(i);
    return index >= 0 && index < static_cast<int>(buildNames.size()) ? index : -1;
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    // A repeated option overwrites the earlier value, so the last one counts.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A value that is present and, for names of files and folders, not empty: an empty
        // --data-dir would otherwise mean the player's own folder.
        auto value = [&](std::string& out) {
            // An argument starting with "--" counts as the next option, so "--script --verbose"
            // reports a missing value instead of looking for a file called --verbose. A single
            // dash passes, which lets "--seconds -5" reach the range check and its clearer
            // message.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value";
                return false;
            }
            // Advancing i here makes the outer loop skip the value, which would otherwise be read
            // as an option itself.
            out = args[++i];
            if (out.empty()) {
                error = a + " needs a value, not an empty one";
                return false;
            }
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
        else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
            if (!ReadableFile(o.script)) {
                error = "--script needs a readable file, not \"" + o.script + "\"";
                return std::nullopt;
            }
        }
        else if (a == "--dump-state") { if (!value(o.dumpState)) return std::nullopt; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return std::nullopt; }
        else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            unsigned long long n = 0;
            if (!ParseNumberText(v, n)) {
                error = "--seed needs a whole number from 0 to " + std::to_string(std::numeric_limits<unsigned long long>::max()) +
                        ", not \"" + v + "\"";
                return std::nullopt;
            }
            o.seed = n;
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            double s = 0;
            // Written as !(s > 0) and not s <= 0 so that a NaN would be refused as well.
            if (!ParseNumberText(v, s) || !(s > 0) || s > kMaxSeconds) {
                error = "--seconds needs a number of seconds above 0 and at most " +
                        std::to_string(static_cast<long>(kMaxSeconds)) + " (a week), not \"" + v + "\"";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (a == "--autoplay-skill") {
            if (!value(v)) return std::nullopt;
            const std::optional<autoplay::Skill> skill = autoplay::SkillNamed(v);
            if (!skill) {
                error = std::string("--autoplay-skill needs one of ") + autoplay::SkillNames() + ", not \"" + v + "\"";
                return std::nullopt;
            }
            o.autoplaySkill = *skill;
            // Choosing a skill switches the bot on, so --autoplay need not be given too; --soak
            // does the same.
            o.autoplay = true;
        } else if (a == "--soak") {
            if (!value(v)) return std::nullopt;
            int n = 0;
            // Zero is refused because soakRuns uses 0 for no soak at all.
            if (!ParseNumberText(v, n) || n < 1 || n > kMaxSoakRuns) {
                error = "--soak needs a number of runs from 1 to " + std::to_string(kMaxSoakRuns) + ", not \"" + v + "\"";
                return std::nullopt;
            }
            o.soakRuns = n;
            o.autoplay = true;
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace tt
