#pragma once
// Scripted input for the headless runner: a JSON list of timed steps.
//
//   [{"at": 0.5, "do": "pointerDown", "position": [540, 960]},
//    {"at": 0.6, "do": "pointerUp", "position": [540, 960]},
//    {"at": 2, "do": "network", "reachability": "wifi", "comment": "goes online"}]
//
// "at" is seconds since the start of the run (unscaled); a step runs before the first
// frame whose time is at or after it, so that frame sees its input. Steps are run in
// time order (steps of the same time in the order written). Step kinds are a table:
// a module adds its own (AR target status...) with registerStepKind from its .cpp.

#include "engine/content/Node.h"
#include "engine/content/Pack.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "frontend/CommandLine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace frontend {

// The members of one step, read by a step kind. Each reader reports a missing or
// wrong member with the file and JSON pointer and returns false; members nobody read
// are reported as unknown once the kind is done.
class StepReader {
public:
    StepReader(const Node& step, std::string file, std::vector<LoadError>& errors);

    const Node& node() const { return step_; }
    // The member, marked as read; null when absent (reported when `required`).
    std::unique_ptr<Node> member(const std::string& name, bool required);
    bool number(const std::string& name, double& out, bool required = true);
    bool integer(const std::string& name, int& out, bool required = true);
    bool boolean(const std::string& name, bool& out, bool required = true);
    bool text(const std::string& name, std::string& out, bool required = true);
    // A screen point [x, y] in pixels, origin bottom-left.
    bool point(const std::string& name, Vec2& out, bool required = true);
    void error(const Node& at, const std::string& message);
    // "file: pointer" of a node of the step, as its errors name it.
    std::string where(const Node& at) const;
    bool failed() const { return failed_; }
    // Where its errors go and the script's file, for a reader of a member object.
    std::vector<LoadError>& errors() { return errors_; }
    const std::string& file() const { return file_; }
    // Fails the step whose problem another reader (of a member object) has told.
    void markFailed() { failed_ = true; }
    // "position=[540, 960] button=0": what was read, for the run's log.
    const std::string& description() const { return description_; }
    void finish(); // reports unread members
    // Adds "name=value" to the description (for members read through member()).
    void note(const std::string& name, const std::string& value);

    // A check of the step against the loaded pack (an asset id it names...), run
    // before the first frame: returns what is wrong, or empty. Reported at `at`.
    using Check = std::function<std::string(Session&)>;
    void checkAfterLoad(const Node& at, Check check);
    std::vector<std::pair<std::string, Check>> takeChecks() { return std::move(checks_); }

private:
    const Node& step_;
    std::string file_;
    std::vector<LoadError>& errors_;
    std::vector<std::string> read_;
    std::string description_;
    bool failed_ = false;
    std::vector<std::pair<std::string, Check>> checks_;
};

using StepAction = std::function<void(Session&)>;

struct StepKind {
    std::string name;    // the step's "do"
    std::string members; // "position [x, y], button (0)"
    std::string help;
    // Reads the step; returns what to do, or null after reporting an error.
    std::function<StepAction(StepReader&)> parse;
};
bool registerStepKind(StepKind kind, std::source_location where = std::source_location::current());
const std::vector<StepKind>& stepKinds();
std::string scriptHelp();

class Script {
public:
    struct Step {
        Ticks at = 0;
        std::string kind;
        std::string description;
        StepAction action;
    };

    // Parses a script; nullopt with every problem in `errors`.
    static std::optional<Script> parse(const std::string& text, const std::string& file,
                                       std::vector<LoadError>& errors);
    static std::optional<Script> load(const std::string& path, std::vector<LoadError>& errors);

    const std::vector<Step>& steps() const { return steps_; }
    // Time of the last step.
    Ticks end() const { return steps_.empty() ? 0 : steps_.back().at; }
    bool done() const { return next_ >= steps_.size(); }
    // Checks the steps against the loaded pack; false with every problem in `errors`.
    bool checkAfterLoad(Session& session, std::vector<LoadError>& errors) const;
    // Runs, in order, the steps due at or before `time` that have not run, logging each.
    void runDue(Ticks time, Session& session);

private:
    std::vector<Step> steps_;
    std::vector<std::pair<std::string, StepReader::Check>> checks_;
    size_t next_ = 0;
};

} // namespace frontend
