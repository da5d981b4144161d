// WritePoints: the numbered moments just before each durable write of the storage layer (a
// preference commit, a file's temporary copy, a rename, an append). Fault-injection tests use
// them to stop the game at an exact step of a player action: with TIDETAIL_KILL_AT_WRITE=k in the
// environment, the process kills itself with SIGKILL on reaching the k-th point (counted from 1),
// after naming the point on stderr. Without the variable a point costs one comparison.
// Main thread only. Depends on: POSIX (kill).
#pragma once
#include <string_view>

namespace tt {

class WritePoints {
public:
    static constexpr const char* kKillVariable = "TIDETAIL_KILL_AT_WRITE";

    // Counts one point; kills the process when it is the one the environment names.
    static void Reached(std::string_view what);
    // Points reached so far in this process.
    static int Count();
};

}  // namespace tt
