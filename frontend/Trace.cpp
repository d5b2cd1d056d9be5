// `--trace` and `--trace-file FILE`: the author's trace of a run, on the run's output
// beside the log, and as JSON Lines in a file.

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/scene/World.h"
#include "frontend/CommandLine.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>

namespace frontend {

namespace {

namespace fs = std::filesystem;

std::string jsonText(const std::string& s) {
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The trace as JSON Lines, one object a line:
//   {"time": 1.25, "frame": 75, "what": "event", "text": "'onWin' raised by ..."}
// written through engine::AtomicFileWrite (a temporary of its own beside FILE, made
// exclusively, so nothing that stands there is followed or written through) and renamed
// to FILE when the run ends.
class TraceFileSink : public LogSink {
public:
    TraceFileSink(Log& log, std::string file, std::ostream* err)
        : log_(log), file_(std::move(file)), err_(err) {}
    ~TraceFileSink() override { close(); }
    TraceFileSink(const TraceFileSink&) = delete;
    TraceFileSink& operator=(const TraceFileSink&) = delete;

    // False with `problem` set when the temporary file cannot be made.
    bool open(std::string& problem) {
        std::error_code ec;
        if (fs::is_directory(fs::symlink_status(fs::path(file_), ec))) {
            problem = "is a folder";
            return false;
        }
        std::string error;
        if (!out_.open(file_, error, 0644)) {
            problem = "cannot be written (" + error + ")";
            return false;
        }
        open_ = true;
        log_.addSink(this);
        log_.setTracing(true);
        return true;
    }

    void write(const LogLine& line) override {
        if (line.level != LogLevel::Trace || !open_)
            return;
        char time[32];
        std::snprintf(time, sizeof time, "%.3f", line.time);
        buffer_ +=
            std::string("{\"time\": ") + time + ", \"frame\": " + std::to_string(line.frame) +
            ", \"what\": " + jsonText(line.what) + ", \"text\": " + jsonText(line.text) + "}\n";
        if (buffer_.size() > (64u << 10))
            flush();
    }

    void close() {
        if (!open_)
            return;
        open_ = false;
        log_.removeSink(this);
        log_.setTracing(false);
        flush();
        std::string error;
        // The run's log has closed by now: said on the run's error output.
        if (!out_.commit(error) && err_)
            *err_ << "roomquest: the trace file " << file_ << " could not be written: " << error
                  << '\n';
    }

private:
    void flush() {
        out_.write(buffer_.data(), buffer_.size()); // a failure is reported by commit()
        buffer_.clear();
    }

    Log& log_;
    std::string file_;
    std::ostream* err_;
    engine::AtomicFileWrite out_;
    std::string buffer_;
    bool open_ = false;
};

// The trace's sinks, owned by the world of the run: they leave its log with it.
class TraceOutput : public WorldSystem {
public:
    explicit TraceOutput(World& world) : log(&world.log()) {}
    ~TraceOutput() override {
        file.reset();
        if (stream) {
            log->removeSink(stream.get());
            log->setTracing(false);
        }
    }
    Log* log;
    std::unique_ptr<StreamLogSink> stream;
    std::unique_ptr<TraceFileSink> file;
};

std::string checkTraceFile(const std::string& v) {
    if (v.empty())
        return "give a file";
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(v, ec)))
        return "'" + v + "' is a folder";
    fs::path parent = fs::path(v).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec))
        return "no folder '" + parent.string() + "' to write it in";
    return {};
}

[[maybe_unused]] const bool registered = [] {
    registerOption(
        {.name = "--trace",
         .help = "adds the author's trace to the log: a TRACE line for each event raised (and\n"
                 "by what), variable set, state change, mission step, target status, speech,\n"
                 "scene load and game move; expectLog steps match these lines",
         .commands = {"run", "play"},
         .afterLoad = [](Session& s, const std::string&) {
             auto& out = s.world.system<TraceOutput>();
             if (out.stream || !s.args || !s.args->out)
                 return;
             out.stream = std::make_unique<StreamLogSink>(*s.args->out, true, true);
             s.world.log().addSink(out.stream.get());
             s.world.log().setTracing(true);
         }});
    registerOption({.name = "--trace-file",
                    .value = "FILE",
                    .help = "writes the author's trace to FILE as JSON Lines ({\"time\", "
                            "\"frame\",\n\"what\", \"text\"} a line), whether or not --trace "
                            "shows it",
                    .commands = {"run", "play"},
                    .check = checkTraceFile,
                    .afterLoad = [](Session& s, const std::string& file) {
                        auto& out = s.world.system<TraceOutput>();
                        if (out.file)
                            return;
                        out.file = std::make_unique<TraceFileSink>(s.world.log(), file,
                                                                   s.args ? s.args->err : nullptr);
                        std::string problem;
                        if (!out.file->open(problem)) {
                            out.file.reset();
                            s.world.log().error("roomquest: the trace file " + file + " " +
                                                problem);
                        }
                    }});
    return true;
}();

} // namespace

} // namespace frontend
