#include "engine/core/log.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iostream>
#include <system_error>

namespace engine {
namespace {

struct LogState {
    bool toStderr = true;
    std::ofstream file;
    std::string filePath;
    std::vector<LogCapture*> captures;  // observed, in construction order
};

// Never destroyed, so a capture or a log call in another static's destructor stays safe.
LogState& state() {
    static LogState* const instance = new LogState;
    return *instance;
}

const char* tag(LogLevel level) {
    return level == LogLevel::Error ? "error" : "info";
}

// Problems of the log itself go to stderr whatever setStderr says (and to the captures),
// since the log may be the only place left to say them.
void reportProblem(const std::string& text) {
    LogState& s = state();
    std::cerr.clear();
    std::cerr << "[error] " << text << '\n';
    for (LogCapture* capture : s.captures) capture->append(LogLevel::Error, text);
}

std::string errnoReason(int code) {
    return code != 0 ? std::generic_category().message(code) : std::string("unknown reason");
}

}  // namespace

namespace log {

void info(std::string_view text) {
    write(LogLevel::Info, text);
}
void error(std::string_view text) {
    write(LogLevel::Error, text);
}

void write(LogLevel level, std::string_view text) {
    LogState& s = state();
    // Written piece by piece: logging a line allocates nothing.
    if (s.toStderr) {
        // One failed write (a full disk behind a redirect) must not silence every later line.
        std::cerr.clear();
        std::cerr << '[' << tag(level) << "] " << text << '\n';
    }
    if (s.file.is_open()) {
        s.file << '[' << tag(level) << "] " << text << '\n';
        s.file.flush();
        if (!s.file) {
            // A full disk or a vanished mount: stop writing there instead of failing silently
            // on every later line.
            const std::string path = s.filePath;
            closeFile();
            reportProblem("engine::log: writing to " + path + " failed; the log file is closed");
        }
    }
    for (LogCapture* capture : s.captures) capture->append(level, text);
}

void setStderr(bool on) {
    state().toStderr = on;
}

bool openFile(const std::string& path) {
    errno = 0;
    std::ofstream next(path, std::ios::out | std::ios::app);
    if (!next.is_open()) {
        // The file open before, if any, goes on receiving lines.
        reportProblem("engine::log::openFile(): cannot open " + path + ": " + errnoReason(errno));
        return false;
    }
    LogState& s = state();
    s.file = std::move(next);
    s.filePath = path;
    return true;
}

void closeFile() {
    LogState& s = state();
    if (s.file.is_open()) s.file.close();
    s.file.clear();
    s.filePath.clear();
}

}  // namespace log

LogCapture::LogCapture() {
    state().captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::vector<LogCapture*>& captures = state().captures;
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

int LogCapture::count(std::string_view needle) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [needle](const LogLine& l) {
        return l.text.find(needle) != std::string::npos;
    }));
}

std::vector<std::string> LogCapture::texts(LogLevel level) const {
    std::vector<std::string> result;
    for (const LogLine& line : lines_) {
        if (line.level == level) result.push_back(line.text);
    }
    return result;
}

void LogCapture::append(LogLevel level, std::string_view text) {
    lines_.push_back(LogLine{level, std::string(text)});
}

}  // namespace engine
