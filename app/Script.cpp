/*
 * Reads automation scripts into commands and plays them against a ScriptHost. ParseScript splits
 * the text into lines and has each one checked, which also stores its numbers, so the runner can
 * use arguments without testing them again. The runner then gets one call before every frame:
 * instant commands run back to back in that call, while timed ones are kept as the current command
 * and polled on later calls. A failure is remembered with its line, stops all further commands and
 * decides the exit code.
 */
#include "app/Script.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/content/NumberText.h"

namespace tt {
namespace {

constexpr int kMaxDragPixels = 1000000;  // far past any window, well inside float's range

// A finite number, and a whole number that fits the int it is stored in.
bool ToNumber(const std::string& s, double& out) { return ParseNumberText(s, out); }
bool ToInt(const std::string& s, int& out) { return ParseNumberText(s, out); }

// Checks one command's arguments; returns an error message or "".
std::string Check(ScriptCommand& c) {
    // The words exclude the verb, so argc(1, 1) means exactly one argument. Besides checking, this
    // fills number, number2, count and advancesTime.
    const auto& w = c.words;
    auto argc = [&](size_t lo, size_t hi) { return w.size() >= lo && w.size() <= hi; };
    const std::string& v = c.verb;
    if (v == "wait") {
        if (!argc(1, 1) || !ToNumber(w[0], c.number) || c.number < 0) return "wait needs a number of game seconds";
        c.advancesTime = true;
    } else if (v == "frames") {
        int n = 0;
        if (!argc(1, 1) || !ToInt(w[0], n) || n < 0) return "frames needs a whole number of frames";
        // An int fits a double exactly, so the runner's cast back to int loses nothing.
        c.number = n;
        c.advancesTime = true;
    } else if (v == "click") {
        if (!argc(1, 2)) return "click needs a button name and an optional index from 1";
        if (w.size() == 2) {
            if (!ToInt(w[1], c.count) || c.count < 1) return "click's index counts from 1";
        }
    } else if (v == "tap") {
        if (w.size() == 0) {
            // Without arguments the tap goes to the middle of the window.
            c.number = c.number2 = 0.5;
        } else if (w.size() == 2 && ToNumber(w[0], c.number) && ToNumber(w[1], c.number2)) {
            if (c.number < 0 || c.number > 1 || c.number2 < 0 || c.number2 > 1)
                return "tap takes coordinates from 0 to 1 of the window";
        } else {
            return "tap takes no argument or X Y from 0 to 1";
        }
        c.advancesTime = true;
    } else if (v == "drag") {
        // The pointer moves in float pixels: a distance beyond float's range would put it at infinity.
        if (!argc(2, 2) || !ToNumber(w[0], c.number) || !ToNumber(w[1], c.number2) || c.number2 < 0 ||
            std::abs(c.number) > kMaxDragPixels)
            return "drag needs a sideways distance in pixels (at most " + std::to_string(kMaxDragPixels) +
                   " either way) and a duration in game seconds";
        c.advancesTime = true;
    } else if (v == "pref") {
        int n = 0;
        if (!argc(2, 2) || !ToInt(w[1], n)) return "pref needs a key and a 32-bit integer value";
        c.number = n;
    } else if (v == "reload" || v == "quit") {
        if (!w.empty()) return v + " takes no argument";
    } else if (v == "call") {
        // Only the form is checked here; whether the operation exists is for CheckCalls to find
        // out.
        if (w.empty() || w[0].find('.') == std::string::npos) return "call needs an operation named Type.Operation";
    } else if (v == "screenshot" || v == "dump") {
        if (!argc(1, 1)) return v + " needs a file name";
    } else {
        return "unknown command \"" + v + "\"";
    }
    return "";
}

}  // namespace

std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, ScriptError& error) {
    std::vector<ScriptCommand> commands;
    std::istringstream lines(text);
    std::string lineText;
    int line = 0;
    while (std::getline(lines, lineText)) {
        // Counted before blank and comment lines are skipped, so errors give the line as an editor
        // shows it.
        ++line;
        auto hash = lineText.find('#');
        // Cuts at the first '#' wherever it stands, even inside an argument. The rest is split at
        // white space and quotes mean nothing, so a file or button name containing a space arrives
        // as several words.
        if (hash != std::string::npos) lineText.resize(hash);
        std::istringstream words(lineText);
        ScriptCommand c;
        c.line = line;
        if (!(words >> c.verb)) continue;
        for (std::string w; words >> w;) c.words.push_back(w);
        std::string problem = Check(c);
        if (!problem.empty()) {
            error = {line, problem};
            return std::nullopt;
        }
        commands.push_back(std::move(c));
    }
    return commands;
}

bool CheckCalls(const std::vector<ScriptCommand>& commands, const CallCheck& check, ScriptError& error) {
    for (const ScriptCommand& c : commands) {
        if (c.verb != "call") continue;
        // words[0] exists because ParseScript refuses a call without an operation; the remaining
        // words are its arguments.
        std::string problem = check(c.words[0], std::vector<std::string>(c.words.begin() + 1, c.words.end()));
        if (!problem.empty()) {
            error = {c.line, "call: " + problem};
            return false;
        }
    }
    return true;
}

std::vector<ScriptCommand> ScriptRunner::TakeLeadingPreferences() {
    std::vector<ScriptCommand> prefs;
    // Only lines before the first command that lets game time pass or touches the game.
    while (next_ < commands_.size() && commands_[next_].verb == "pref") prefs.push_back(commands_[next_++]);
    return prefs;
}

bool ScriptRunner::BeforeFrame(ScriptHost& host, ScriptError& error) {
    auto fail = [&](const ScriptCommand& c, const std::string& why) {
        error = {c.line, c.verb + ": " + why};
        return false;
    };
    // Each turn either polls the timed command or starts the next one. Leaving the loop with true
    // lets a frame run, and `continue` goes on to the next command within the same call.
    while (true) {
        if (busy_) {
            const ScriptCommand& c = current_;
            if (c.verb == "wait") {
                // Game time summed from frame steps can fall just short of the target: ten steps
                // of 0.1 add up to 0.9999999999999999. The small margin keeps "wait 1" from
                // costing an extra frame then.
                if (host.GameTime() + 1e-9 >= untilTime_) {
                    busy_ = false;
                    continue;
                }
                return true;
            }
            if (c.verb == "frames") {
                // "frames 2" returns here with 2 and then 1 left, and goes on at the third look,
                // after two frames have run. "frames 0" falls through at once.
                if (framesLeft_-- > 0) return true;
                busy_ = false;
                continue;
            }
            if (c.verb == "tap") {
                // Down for one frame, up on the next.
                if (framesLeft_-- > 0) return true;
                host.Pointer(false, static_cast<float>(c.number * host.WindowWidth()),
                             static_cast<float>(c.number2 * host.WindowHeight()));
                busy_ = false;
                continue;
            }
            if (c.verb == "drag") {
                double duration = c.number2;
                // The share of the drag done so far, held at 1 once time is up. With "drag 200 1",
                // a quarter of a second in gives 0.25 and a target of 50 pixels from the start. A
                // zero duration skips the division and makes the whole move at the next look.
                double t = duration <= 0 ? 1.0 : std::min(1.0, (host.GameTime() - dragStart_) / duration);
                float target = static_cast<float>(c.number * t);
                float y = host.WindowHeight() * 0.5f;
                // An event is sent only when the position has changed, so a drag of 0 pixels is
                // just a press and a release.
                if (target != dragMoved_) {
                    dragMoved_ = target;
                    host.Pointer(true, dragFromX_ + dragMoved_, y);
                }
                // At t = 1 the full distance has been sent above, so the pointer is released
                // exactly at the end point.
                if (t >= 1.0) {
                    host.Pointer(false, dragFromX_ + dragMoved_, y);
                    busy_ = false;
                    continue;
                }
                return true;
            }
            busy_ = false;
        }
        if (next_ >= commands_.size()) return true;
        // next_ moves on before the command is carried out, which is why finished() must also look
        // at busy_.
        const ScriptCommand& c = commands_[next_++];
        std::string why;
        if (c.verb == "wait") {
            busy_ = true;
            current_ = c;
            // An absolute end time, so uneven frame lengths do not add up to a longer wait.
            untilTime_ = host.GameTime() + c.number;
        } else if (c.verb == "frames") {
            busy_ = true;
            current_ = c;
            framesLeft_ = static_cast<int>(c.number);
        } else if (c.verb == "tap") {
            host.Pointer(true, static_cast<float>(c.number * host.WindowWidth()),
                         static_cast<float>(c.number2 * host.WindowHeight()));
            busy_ = true;
            current_ = c;
            framesLeft_ = 1;
            return true;
        } else if (c.verb == "drag") {
            busy_ = true;
            current_ = c;
            dragStart_ = host.GameTime();
            dragFromX_ = host.WindowWidth() * 0.5f;
            dragMoved_ = 0;
            host.Pointer(true, dragFromX_, host.WindowHeight() * 0.5f);
            // Returning here gives the press a frame of its own before the first move.
            return true;
        } else if (c.verb == "click") {
            if (!host.Click(c.words[0], c.count, why)) return fail(c, why);
        } else if (c.verb == "pref") {
            host.SetPreference(c.words[0], static_cast<int>(c.number));
        } else if (c.verb == "reload") {
            host.Reload();
        } else if (c.verb == "call") {
            std::vector<std::string> args(c.words.begin() + 1, c.words.end());
            if (!host.Call(c.words[0], args, why)) return fail(c, why);
        } else if (c.verb == "screenshot") {
            if (!host.Screenshot(c.words[0], why)) return fail(c, why);
        } else if (c.verb == "dump") {
            if (!host.Dump(c.words[0], why)) return fail(c, why);
        } else if (c.verb == "quit") {
            host.Quit();
            // Leaves the call at once, so nothing after the quit starts before the host's loop can
            // see the request.
            return true;
        }
    }
}

void ScriptRunner::BeforeFrame(ScriptHost& host) {
    // After a failure nothing more is run, so the error kept is the first one.
    if (failure_) return;
    ScriptError error;
    if (!BeforeFrame(host, error)) failure_ = error;
}

FrameDriver::State ScriptRunner::state() const {
    // Tested before finished(): when the last command fails, next_ is already at the end and the
    // script would otherwise count as finished.
    if (failure_) return State::Failed;
    return finished() ? State::Finished : State::Going;
}

int ScriptRunner::Finish() {
    if (!failure_) return kExitOk;
    std::fprintf(stderr, "%s:%d: %s\n", source_.c_str(), failure_->line, failure_->message.c_str());
    return kExitScriptError;
}

}  // namespace tt
