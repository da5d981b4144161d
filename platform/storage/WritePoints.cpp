#include "platform/storage/WritePoints.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tt {
namespace {

struct Counter {
    int reached = 0;  // points passed in this process
    int killAt = 0;   // the point to die at; 0: never
    Counter() {
        if (const char* text = std::getenv(WritePoints::kKillVariable)) killAt = std::atoi(text);
    }
};

Counter& C() {
    static Counter counter;
    return counter;
}

}  // namespace

void WritePoints::Reached(std::string_view what) {
    Counter& c = C();
    if (++c.reached != c.killAt) return;
    const std::string line = "tidetail: killed at write point " + std::to_string(c.reached) + " (" + std::string(what) + ")\n";
    if (::write(STDERR_FILENO, line.data(), line.size()) < 0) {
        // nothing to do: the kill follows either way
    }
    ::kill(::getpid(), SIGKILL);
}

int WritePoints::Count() { return C().reached; }

}  // namespace tt
