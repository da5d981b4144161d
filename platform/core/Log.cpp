#include "platform/core/Log.h"

#include <cstdio>

namespace tt {
namespace {
constexpr size_t kMaxKeptLines = 20000;  // bounds memory in long soak runs
LogLevel g_echoLevel = LogLevel::Info;
std::vector<LogLine>& KeptLines() {
    static std::vector<LogLine> lines;
    return lines;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    auto& lines = KeptLines();
    if (lines.size() >= kMaxKeptLines) lines.erase(lines.begin(), lines.begin() + kMaxKeptLines / 4);
    lines.push_back({level, std::string(text)});
    if (level >= g_echoLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    }
}

void Log::SetEchoLevel(LogLevel level) { g_echoLevel = level; }
const std::vector<LogLine>& Log::Lines() { return KeptLines(); }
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
