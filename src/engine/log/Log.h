// Log.h -- the log sink: game lines and engine diagnostics, to stderr and to in-memory rings.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Debug, Info, Warning, Error };

/// One sink for the whole process. Game lines ("LevelManager => Level Initialized!") carry no level;
/// engine diagnostics carry one and are kept in a separate ring so automation sees only game lines.
class Log {
public:
    static constexpr size_t RingCapacity = 256;

    /// A game line, written as given.
    static void Write(std::string_view line);
    /// An engine diagnostic, written to stderr as "[level] message".
    static void Diagnostic(LogLevel level, std::string_view message);

    static void Warning(std::string_view message) { Diagnostic(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Diagnostic(LogLevel::Error, message); }
    static void Info(std::string_view message) { Diagnostic(LogLevel::Info, message); }

    /// The last `count` game lines, oldest first.
    static std::vector<std::string> Recent(size_t count);
    /// The last `count` diagnostics, oldest first, each "[level] message".
    static std::vector<std::string> RecentDiagnostics(size_t count);

    /// Whether lines also go to stderr (on by default; tests turn it off to keep their output short).
    static void SetEcho(bool echo);
    /// Empties both rings.
    static void Clear();
};

}  // namespace Engine
