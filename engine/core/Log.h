#pragma once
// Log output: plain, warning and error-level lines, fanned out to sinks. Each line
// carries the scaled time and frame of the frame that wrote it, so that the runner
// can print a timeline and tests can assert on what was said.

#include <iosfwd>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
    double time = 0.0;
    long frame = 0;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogLine& line) = 0;
};

class Log {
public:
    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    void addSink(LogSink* sink);
    void removeSink(LogSink* sink);

    // Set by the world at the start of each frame.
    void setTimestamp(double time, long frame) {
        time_ = time;
        frame_ = frame;
    }

private:
    std::vector<LogSink*> sinks_;
    double time_ = 0.0;
    long frame_ = 0;
};

// Counts the error lines written to it.
class ErrorCountSink : public LogSink {
public:
    void write(const LogLine& line) override { count += line.level == LogLevel::Error ? 1 : 0; }
    size_t count = 0;
};

// Writes lines to a stream as "[  12.345] text", errors marked "ERROR", warnings "WARN".
class StreamLogSink : public LogSink {
public:
    explicit StreamLogSink(std::ostream& out, bool withTime = true)
        : out_(out), withTime_(withTime) {}
    void write(const LogLine& line) override;

private:
    std::ostream& out_;
    bool withTime_;
};

// Keeps every line written while it is attached; for tests.
class LogCapture : public LogSink {
public:
    explicit LogCapture(Log& log) : log_(log) { log_.addSink(this); }
    ~LogCapture() override { log_.removeSink(this); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void write(const LogLine& line) override { lines.push_back(line); }

    // True when some line's text contains `needle`.
    bool contains(std::string_view needle) const;
    bool containsError(std::string_view needle) const;
    size_t errorCount() const;
    std::vector<std::string> texts() const;
    void clear() { lines.clear(); }

    std::vector<LogLine> lines;

private:
    Log& log_;
};

// Builds a text from pieces with operator<<: cat("a", 1, 'b').
template <class... Args> std::string cat(const Args&... args) {
    std::ostringstream s;
    (s << ... << args);
    return s.str();
}

} // namespace engine
