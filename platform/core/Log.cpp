#include "platform/core/Log.h"

#include <cstdio>

namespace tt {
namespace {
LogLevel g_echoLevel = LogLevel::Info;
// A deque drops its oldest line in constant time, so a full log costs the same per line.
std::deque<LogLine>& KeptLines() {
    static std::deque<LogLine> lines;
    return lines;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    auto& lines = KeptLines();
    if (lines.size() >= Log::kMaxKeptLines) lines.pop_front();
    lines.push_back({level, std::string(text)});
    if (level >= g_echoLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    }
}

void Log::SetEchoLevel(LogLevel level) { g_echoLevel = level; }
const std::deque<LogLine>& Log::Lines() { return KeptLines(); }
void Log::Clear() { KeptLines().clear(); }

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace tt
