// What `roomquest check` adds for the mission manager's events: each one it raises
// (onMissionStart, onStart_Scan, onGame_Scan...) that nothing listens to in any scene
// is a warning at its field. Heard means: a listener or a delegate registered on the
// event once some scene started, or a GameEventListener of it written in some file
// (one on an object that starts inactive registers only when it shows).

#include "engine/content/Pack.h"
#include "engine/content/Sources.h"
#include "engine/core/AssetDatabase.h"
#include "engine/scene/World.h"
#include "framework/events/GameEvent.h"
#include "frontend/CommandLine.h"
#include "frontend/PackJson.h"
#include "missions/MissionManager.h"

#include <set>
#include <utility>
#include <vector>

namespace game {

namespace {

using engine::content::CheckFindings;

// The events the manager raises. onWinGame and onLoseGame are left out: the manager
// itself listens to them from Init.
std::vector<std::pair<const char*, GameEvent*>> raisedEvents(const MissionManager& m) {
    return {
        {"onMissionStart", m.onMissionStart},   {"onSelectMissionMap", m.onSelectMissionMap},
        {"onStartGame", m.onStartGame},         {"onExitGame", m.onExitGame},
        {"onLoadGameScene", m.onLoadGameScene}, {"onAllStargetsScanned", m.onAllStargetsScanned},
        {"onScanTarget", m.onScanTarget},       {"onStart_Scan", m.onStart_Scan},
        {"onTool_01Scan", m.onTool_01Scan},     {"onTool_02Scan", m.onTool_02Scan},
        {"onTool_03Scan", m.onTool_03Scan},     {"onGame_Scan", m.onGame_Scan}};
}

// The ids of events heard in the scenes started so far by this check.
std::set<std::string>& heardSoFar() {
    static std::set<std::string> heard;
    return heard;
}

void noteHeard(engine::World& world, const std::string&, const std::string&, CheckFindings&) {
    for (MissionManager* m : world.assets().all<MissionManager>())
        for (auto& [field, event] : raisedEvents(*m))
            if (event && event->listenerCount() + event->delegateCount() > 0)
                heardSoFar().insert(event->id());
}

void checkUnheard(engine::World& world, const std::string& folder, CheckFindings& found) {
    std::set<std::string> heard = std::move(heardSoFar());
    heardSoFar().clear(); // the next check starts afresh
    const auto pack = frontend::PackJson::read(folder);
    for (auto& file : pack.files)
        frontend::eachJsonObject(file.doc, "", [&](const nlohmann::json& o, const std::string&) {
            if (frontend::jsonText(o, "type") != "GameEventListener" || !o.contains("eventPacks") ||
                !o["eventPacks"].is_array())
                return;
            for (auto& p : o["eventPacks"])
                if (p.is_object())
                    heard.insert(frontend::jsonText(p, "Event"));
        });
    for (MissionManager* m : world.assets().all<MissionManager>())
        for (auto& [field, event] : raisedEvents(*m))
            if (event && !heard.count(event->id()))
                found.warnings.push_back(
                    {engine::content::sourceOfField(*m, field),
                     "MissionManager '" + m->id() + "': " + field + " '" + event->id() +
                         "' is raised, but nothing listens to it in any scene (no "
                         "GameEventListener of it, no component registered on it): what it "
                         "should start never happens"});
}

[[maybe_unused]] const bool registered = [] {
    engine::content::registerPackCheck({.name = "mission events heard", .scene = noteHeard});
    engine::content::registerPackCheck({.name = "mission events unheard", .run = checkUnheard});
    return true;
}();

} // namespace

} // namespace game
