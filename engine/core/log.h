#pragma once
// The process-wide log: information and error lines, sent to every sink.
// Sinks: stderr (on by default), an optional file, and any live LogCapture.
// Single-threaded like the rest of the engine.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

namespace log {
void info(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);

// stderr sink; on by default. Lines look like "[info] text" / "[error] text".
void setStderr(bool on);
// Appends every later line to `path`. Returns false (and says why on stderr) when the
// file cannot be opened; the other sinks go on.
bool openFile(const std::string& path);
void closeFile();
}  // namespace log

struct LogLine {
    LogLevel level;
    std::string text;
};

// Collects every line logged while it is alive (captures nest; each sees every line).
// Used by tests and by the script driver's `expect log`.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // Lines whose text contains `needle`.
    int count(std::string_view needle) const;
    bool contains(std::string_view needle) const { return count(needle) > 0; }
    std::vector<std::string> texts(LogLevel level) const;
    void clear() { lines_.clear(); }

    void append(LogLevel level, std::string_view text);

private:
    std::vector<LogLine> lines_;
};

}  // namespace engine
