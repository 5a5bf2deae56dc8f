#pragma once
// The engine log: info and error lines, kept in memory so tests and scripts
// can read them back, and echoed to stderr unless silenced.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

// A value as a message echoes it: whole up to `whole` bytes, else its first three quarters
// of that (never half a character), an ellipsis and its length. A 10 MB name makes a short line.
std::string messageValue(std::string_view value, std::size_t whole = 80);

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    void info(std::string_view text);
    void error(std::string_view text);

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

    // Echo each line to stderr as it is written (on by default).
    void setEcho(bool echo) { echo_ = echo; }
    bool echoes() const { return echo_; }

private:
    void add(LogLevel level, std::string_view text);

    std::vector<LogLine> lines_;
    bool echo_ = true;
};

}  // namespace furrow
