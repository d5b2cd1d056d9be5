/*
 * Writes trace lines for event raises and variable sets when the asset has a world whose log is
 * tracing. traceSet also thins out sets repeated frame after frame, keeping its state in the
 * caller's lastFrame and quiet.
 */
#include "framework/events/Trace.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace game {

bool tracing(const engine::Asset& asset) {
    return asset.hasWorld() && asset.world().log().tracing();
}

std::string traceName(const engine::Object& o) {
    if (auto* a = dynamic_cast<const engine::Asset*>(&o); a && !a->id().empty())
        return "'" + a->id() + "'";
    return "'" + o.name() + "'";
}

void traceRaise(const engine::Asset& event, const std::string& value) {
    if (!tracing(event))
        return;
    engine::Log& log = event.world().log();
    log.trace("event", traceName(event) + " raised" + (value.empty() ? "" : " (" + value + ")") +
                           log.byCause());
}

void traceSet(const engine::Asset& variable, const std::string& value, long& lastFrame,
              bool& quiet) {
    if (!tracing(variable))
        return;
    engine::Log& log = variable.world().log();
    // A second set in the same frame counts too: after a set in frame 10, one in frame 10 or 11 is
    // a repeat, while one in frame 12 gets its own line and clears quiet.
    const bool everyFrame = log.frame() - lastFrame <= 1;
    lastFrame = log.frame();
    if (log.cause().empty() && everyFrame) {
        if (!quiet)
            log.trace("variable", traceName(variable) + " is set every frame (" +
                                      (value.empty() ? "changed" : "now " + value) +
                                      "): left out until it rests");
        quiet = true;
        return;
    }
    quiet = false;
    log.trace("variable", traceName(variable) + (value.empty() ? " changed" : " set to " + value) +
                              log.byCause());
}

} // namespace game
