#pragma once
// Log output: plain, warning and error-level lines, fanned out to sinks. Each line
// carries the scaled time and frame of the frame that wrote it, so that the runner
// can print a timeline and tests can assert on what was said.
//
// The author's trace is a fourth level: a line for each thing content wired (an event
// raised, a variable set, a mission step, a game's move), written only while tracing
// is on (`run --trace`), so that a run without it logs what it always did. Code asks
// `tracing()` before it builds a trace line's text.

#include <iosfwd>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Trace };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
    double time = 0.0;
    long frame = 0;
    // For a trace line: what it is about ("event", "variable", "mission", "reversi"...).
    std::string what = {};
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

    // The author's trace: nothing is written while tracing is off.
    bool tracing() const { return tracing_ > 0; }
    // Each call with true needs one with false to turn tracing off again.
    void setTracing(bool on) { tracing_ += on ? 1 : (tracing_ > 0 ? -1 : 0); }
    void trace(std::string_view what, std::string_view text);
    // What caused the lines traced now (the callback entry being run...): the innermost
    // cause set by a TraceCause, or empty.
    const std::string& cause() const;
    // " by <cause>", or nothing without a cause.
    std::string byCause() const;

    void addSink(LogSink* sink);
    void removeSink(LogSink* sink);

    long frame() const { return frame_; }
    // Set by the world at the start of each frame.
    void setTimestamp(double time, long frame) {
        time_ = time;
        frame_ = frame;
    }

private:
    friend class TraceCause;
    std::vector<LogSink*> sinks_;
    double time_ = 0.0;
    long frame_ = 0;
    int tracing_ = 0;
    std::vector<std::string> causes_;
};

// Names the cause of what is traced while it lives (nothing while tracing is off):
//   TraceCause cause(log, [&] { return "button 'Start'"; });
class TraceCause {
public:
    template <class F> TraceCause(Log& log, F&& text) : log_(log.tracing() ? &log : nullptr) {
        if (log_)
            log_->causes_.push_back(text());
    }
    ~TraceCause() {
        if (log_)
            log_->causes_.pop_back();
    }
    TraceCause(const TraceCause&) = delete;
    TraceCause& operator=(const TraceCause&) = delete;

private:
    Log* log_;
};

// Counts the error lines written to it.
class ErrorCountSink : public LogSink {
public:
    void write(const LogLine& line) override { count += line.level == LogLevel::Error ? 1 : 0; }
    size_t count = 0;
};

// Writes lines to a stream as "[  12.345] text", errors marked "ERROR", warnings "WARN".
// Trace lines ("TRACE event 'onWin' raised") only when `traceOnly`, and then nothing else.
class StreamLogSink : public LogSink {
public:
    explicit StreamLogSink(std::ostream& out, bool withTime = true, bool traceOnly = false)
        : out_(out), withTime_(withTime), traceOnly_(traceOnly) {}
    void write(const LogLine& line) override;

private:
    std::ostream& out_;
    bool withTime_;
    bool traceOnly_;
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
