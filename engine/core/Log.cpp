/*
 * Stamps messages with the log's current time and frame and hands them to every attached sink, in
 * the order the sinks were attached. Trace messages take a separate path that does nothing unless
 * tracing is on. Sinks are held by plain pointer, so one must be removed before it is destroyed.
 * StreamLogSink prints lines as text, and LogCapture answers questions about the lines it holds.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace engine {

void Log::write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text), time_, frame_};
    // A sink may detach itself while writing; walk a copy.
    auto sinks = sinks_;
    // A sink removed by another one during this walk still receives the line.
    for (LogSink* sink : sinks)
        sink->write(line);
}

void Log::trace(std::string_view what, std::string_view text) {
    if (!tracing())
        return;
    LogLine line{LogLevel::Trace, std::string(text), time_, frame_, std::string(what)};
    auto sinks = sinks_;
    for (LogSink* sink : sinks)
        sink->write(line);
}

const std::string& Log::cause() const {
    // Gives the returned reference something lasting to point at when no cause is set.
    static const std::string none;
    return causes_.empty() ? none : causes_.back();
}

// The leading space lets callers append the result directly, whether or not there is a cause.
std::string Log::byCause() const {
    return causes_.empty() ? std::string() : " by " + causes_.back();
}

void Log::addSink(LogSink* sink) {
    // Attaching a sink twice would make it write every line twice.
    if (std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end())
        sinks_.push_back(sink);
}

void Log::removeSink(LogSink* sink) {
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void StreamLogSink::write(const LogLine& line) {
    // A sink takes either trace lines alone or everything except them, so the two never mix in one
    // stream.
    if ((line.level == LogLevel::Trace) != traceOnly_)
        return;
    if (withTime_) {
        char stamp[32];
        // A time of 12.5 prints as 12.500 padded to nine characters, which keeps the texts
        // aligned.
        std::snprintf(stamp, sizeof stamp, "[%9.3f] ", line.time);
        out_ << stamp;
    }
    if (line.level == LogLevel::Error)
        out_ << "ERROR ";
    else if (line.level == LogLevel::Warning)
        out_ << "WARN ";
    else if (line.level == LogLevel::Trace)
        out_ << "TRACE " << line.what << ' ';
    out_ << line.text << '\n';
}

bool LogCapture::contains(std::string_view needle) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const LogLine& l) { return l.text.find(needle) != std::string::npos; });
}

bool LogCapture::containsError(std::string_view needle) const {
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) {
        return l.level == LogLevel::Error && l.text.find(needle) != std::string::npos;
    });
}

size_t LogCapture::errorCount() const {
    return std::count_if(lines.begin(), lines.end(),
                         [](const LogLine& l) { return l.level == LogLevel::Error; });
}

std::vector<std::string> LogCapture::texts() const {
    std::vector<std::string> out;
    for (const auto& l : lines)
        out.push_back(l.text);
    return out;
}

} // namespace engine
