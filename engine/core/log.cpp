/*
 * Sends each message to the current capture, then through the filters to the sink or standard
 * error. All settings live in one shared state that every Log call reads or changes. Captures form
 * a chain through that state, and only the innermost one records.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {

namespace {
struct LogState {
    bool enabled = true;
    LogLevel minLevel = LogLevel::Info;
    Log::Sink sink;
    Log::Capture* capture = nullptr;
};
LogState& State() {
    // Built on first use, so logging also works from the constructors of other static objects.
    static LogState state;
    return state;
}
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    // Recorded before the filters, so a capture also sees lines that are not written out. The text
    // is copied because the view may not outlive the call.
    if (s.capture) s.capture->lines_.emplace_back(level, std::string(message));
    if (level < s.minLevel) return;
    if (!s.enabled && level < LogLevel::Error) return;
    if (s.sink) {
        s.sink(level, message);
        return;
    }
    // The length is passed explicitly since a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                 message.data());
}

void Log::SetEnabled(bool enabled) {
    State().enabled = enabled;
}
bool Log::Enabled() {
    return State().enabled;
}
void Log::SetMinLevel(LogLevel level) {
    State().minLevel = level;
}
LogLevel Log::MinLevel() {
    return State().minLevel;
}
void Log::SetSink(Sink sink) {
    State().sink = std::move(sink);
}

Log::Capture::Capture() : previous_(State().capture) {
    State().capture = this;
}
Log::Capture::~Capture() {
    // Captures must end in the reverse order of their creation, or this would restore the wrong
    // one.
    State().capture = previous_;
}

bool Log::Capture::Contains(std::string_view text) const {
    for (const auto& line : lines_)
        if (line.second.find(text) != std::string::npos) return true;
    return false;
}

std::size_t Log::Capture::Count(LogLevel level) const {
    std::size_t n = 0;
    for (const auto& line : lines_)
        if (line.first == level) ++n;
    return n;
}

}  // namespace engine
