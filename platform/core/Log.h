// Log: the one debug log of the game.
// Every line is printed (unless quiet) and kept in memory so the state dump can show it.
// Depends on: nothing.
#pragma once
#include <string>
#include <string_view>
#include <cstddef>
#include <deque>

namespace tt {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;    // how serious the line is
    std::string text;  // the line as the game wrote it
};

class Log {
public:
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Lines at or above this level are echoed to stderr; the rest are only kept.
    static void SetEchoLevel(LogLevel level);
    // The kept lines, oldest first (past kMaxKeptLines the oldest is dropped for each new one).
    static const std::deque<LogLine>& Lines();
    static constexpr size_t kMaxKeptLines = 20000;  // bounds memory in long soak runs
    static void Clear();
    static const char* LevelName(LogLevel level);
};

}  // namespace tt
