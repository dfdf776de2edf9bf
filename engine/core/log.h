#pragma once
// The engine's logger. Framework failures are written here as their full text; tests capture it.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // The information log can be switched off (release builds without the log setting).
    // Errors are always written.
    static void SetEnabled(bool enabled);
    static bool Enabled();
    static void SetMinLevel(LogLevel level);
    static LogLevel MinLevel();

    // Replaces the default sink (standard error). An empty sink restores the default.
    static void SetSink(Sink sink);

    // Collects every line written while it lives (whatever the enabled flag), for tests.
    class Capture {
      public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        const std::vector<std::pair<LogLevel, std::string>>& Lines() const { return lines_; }
        bool Contains(std::string_view text) const;
        std::size_t Count(LogLevel level) const;
        void Clear() { lines_.clear(); }

      private:
        friend class Log;
        std::vector<std::pair<LogLevel, std::string>> lines_;
        Capture* previous_;
    };
};

}  // namespace engine
