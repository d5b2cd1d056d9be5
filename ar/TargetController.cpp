/*
 * Turns the found and lost calls of the tracker into mission progress. Selecting a mission runs
 * OnMissionStart, which must come before a scan can count: it sets missionName and registers the
 * target, and targetFound later asks the manager about that name. targetFound then goes through
 * the cases in order (wrong mission, mission not started, start target again, counted scan), and
 * the first three return early. The mission data and the manager are shared with the other
 * targets, while the content and warning objects belong to this one. A pack check at the end
 * reports targets whose room matches none known.
 */
#include "ar/TargetController.h"

#include "engine/animation/AnimatorController.h"
#include "engine/content/Pack.h"
#include "engine/content/Registry.h"
#include "engine/content/Sources.h"
#include "engine/content/Suggest.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "framework/events/GameEvent.h"
#include "framework/variables/BoolVariable.h"
#include "framework/variables/DenumVariable.h"
#include "framework/variables/IntVariable.h"
#include "framework/variables/WiringError.h"
#include "frontend/CommandLine.h"
#include "missions/MissionData.h"
#include "missions/MissionManager.h"
#include "missions/RoomData.h"
#include "speech/SpeechGlobalManager.h"

#include <algorithm>

namespace game {

namespace {
constexpr const char* kType = "TargetController";
}

void TargetController::onEnable() {
    if (!m_MissionManager) {
        logWiringError(*this, kType, "m_MissionManager is not set");
        return;
    }
    if (!m_MissionManager->onSelectMissionMap) {
        // Logged against the manager, because the empty field is the manager's; the message names
        // this target so that the effect can be traced.
        logFieldError(world(), *m_MissionManager, "MissionManager", "onSelectMissionMap",
                      "onSelectMissionMap is not set: TargetController '" + object().name() +
                          "' registers its target with the chosen mission when it is raised, "
                          "so the target never counts");
        return;
    }
    m_MissionManager->onSelectMissionMap->RegisterDelegate(this, &TargetController::OnMissionStart);
}

// Repeats the tests of onEnable, since without a manager or event nothing was registered. The
// object and method given must be the same pair as at registration.
void TargetController::onDisable() {
    if (m_MissionManager && m_MissionManager->onSelectMissionMap)
        m_MissionManager->onSelectMissionMap->UnRegisterDelegate(this,
                                                                 &TargetController::OnMissionStart);
}

void TargetController::OnMissionStart() {
    // Runs first so that missionName already belongs to the new mission. The animator controller
    // below is fetched by kind alone, whether or not this target stands in the mission's room.
    SetMissionName();
    if (!m_MissionManager)
        return;
    currentAITargetInfoAnimatorController =
        m_MissionManager->GetCurrentMissionAiTargetInfoAnimatorController(type);
}

void TargetController::SetMissionName() {
    // Cleared before any test, so a target outside the new mission's room, or one that fails a
    // check, does not keep the previous mission's name and pass as part of it.
    missionName = nullptr;
    MissionData* m = m_MissionManager ? m_MissionManager->currentMissionData : nullptr;
    if (!m) {
        logWiringError(*this, kType, "SetMissionName: the mission manager has no current mission");
        return;
    }
    if (!roomId)
        logWiringError(*this, kType, "SetMissionName: roomId is not set");
    else if (m->roomId && roomId->name() == m->roomId->name())
        missionName = m->missionName;
    // Registers only on a room match and when the mission itself has a name; a target of another
    // room stays unregistered.
    if (missionName)
        m_MissionManager->RegisterTarget(missionName, trackableName(), type);
}

// Sets both objects in one call so that content and warning switch together. Either reference may
// be unset and is then skipped.
void TargetController::show(bool content, bool warning) {
    if (auto* c = contentObject.get())
        c->setActive(content);
    if (auto* b = badObject.get())
        b->setActive(warning);
}

void TargetController::setWarningText(const std::string& text) {
    if (auto* t = txt_wrongMissionText.get())
        t->setText(text);
}

void TargetController::targetFound() {
    if (!m_MissionManager || !m_MissionManager->currentMissionData) {
        logWiringError(*this, kType,
                       "found: the mission manager or its current mission is not set");
        return;
    }
    MissionManager& manager = *m_MissionManager;
    MissionData& m = *manager.currentMissionData;
    engine::Log& log = world().log();

    // This test comes before the kind of target is looked at, so even a start target is refused
    // when it belongs to another mission.
    if (!manager.IsTargetInActualMission(missionName)) {
        log.info(engine::cat("Target | ", trackableName(), " |  is not in accutal mission"));
        show(false, true);
        // Before the start the player is told to scan the start target; after it, that this is the
        // wrong room.
        setWarningText(m.missionStarted ? m.wrongRoomMissionWarningText
                                        : m.scanneMeToStartMissionWarningText);
        onTrackingFoundWrongMission.invoke();
        return;
    }
    if (!m.missionStarted) {
        if (type == TargetType::START) {
            show(true, false);
            // Only the event is raised here. This method does not set missionStarted itself, and
            // it returns without marking the start target as scanned or invoking the right-mission
            // callbacks.
            if (manager.onStart_Scan)
                manager.onStart_Scan->Raise();
            else
                logWiringError(*this, kType,
                               "found: the mission manager's onStart_Scan is not set");
        } else {
            show(false, true);
            setWarningText(m.scanneMeToStartMissionWarningText);
            log.info(engine::cat("Target | ", trackableName(), " |  mission not started => ",
                                 missionName ? missionName->name() : std::string()));
        }
        return;
    }
    // Reached only once the mission runs, so a second scan of the start target gives a warning and
    // raises nothing.
    if (type == TargetType::START) {
        show(false, true);
        setWarningText(m.youAlreadyStartedMissionWarningText);
        return;
    }
    // A scan that counts.
    show(true, false);
    // Marked before the game's result is examined, so the game target counts as scanned even when
    // the game has been played already.
    manager.SetTargetAsScanned(type);
    // A gameState of 0 leaves the content up. Any other value swaps it for the warning: 1 shows
    // the text for a game won, -1 the one for a game lost. The method goes on afterwards, so the
    // speech and the callbacks below still follow.
    if (type == TargetType::GAME && m.gameState && m.gameState->Value() != 0) {
        show(false, true);
        if (m.gameState->Value() == 1)
            setWarningText(m.youAlreadyPlayedGameWon);
        else if (m.gameState->Value() == -1)
            setWarningText(m.youAlreadyPlayedGameLoose);
    }
    if (currentAITargetInfoAnimatorController) {
        // The speech manager receives the controller before showAiTargetInfo becomes true, so
        // whatever reacts to the flag finds this target's controller in place. Each half is
        // checked separately, and one missing does not stop the other.
        if (manager.m_SpeechGlobalManager)
            manager.m_SpeechGlobalManager->currentAITargetInfoAnimatorController =
                currentAITargetInfoAnimatorController;
        else
            logWiringError(*this, kType,
                           "found: the mission manager's m_SpeechGlobalManager is not set");
        if (manager.showAiTargetInfo)
            manager.showAiTargetInfo->SetValue(true);
        else
            logWiringError(*this, kType,
                           "found: the mission manager's showAiTargetInfo is not set");
    }
    onTrackingFoundRightMission.invoke();
}

// Hides both objects without asking which was shown. missionName and the animator controller stay,
// so finding the target again is judged afresh without selecting the mission again.
void TargetController::targetLost() {
    if (auto* b = badObject.get())
        b->setActive(false);
    if (auto* c = contentObject.get())
        c->setActive(false);
    onTrackingLost.invoke();
}

namespace {

// What `roomquest check` adds: a target registers with the missions of its room, so its
// roomId must be the room of a RoomData or of a mission; else it never counts.
void checkTargetRooms(engine::World& world, const std::string&, const std::string&,
                      engine::content::CheckFindings& found) {
    auto targets = world.findObjectsOfType<TargetController>(true);
    if (targets.empty())
        return;
    // Rooms match by name, as SetMissionName compares them; messages give the ids.
    std::vector<std::string> names, ids;
    // Keeps names and ids in step, one entry for each distinct room name: names decide the match,
    // ids are what the message prints. A room used by a RoomData and by two missions is listed
    // once.
    auto add = [&](const DenumVariable* room) {
        if (room && std::find(names.begin(), names.end(), room->name()) == names.end()) {
            names.push_back(room->name());
            ids.push_back(room->id().empty() ? room->name() : room->id());
        }
    };
    for (const RoomData* r : world.assets().all<RoomData>())
        add(r->roomId);
    for (const MissionData* m : world.assets().all<MissionData>())
        add(m->roomId);
    for (const TargetController* t : targets) {
        // An unset roomId is passed over here; the field is declared as required in the
        // registration below.
        if (!t->roomId || std::find(names.begin(), names.end(), t->roomId->name()) != names.end())
            continue;
        const std::string written = t->roomId->id().empty() ? t->roomId->name() : t->roomId->id();
        std::string known;
        for (auto& r : ids)
            known += (known.empty() ? "" : ", ") + r;
        // The suggestion joins the list within the same parentheses. With rooms hall and attic and
        // a target written hal, the text could read: hall, attic; did you mean 'hall'?
        if (std::string near = engine::content::closestName(written, ids); !near.empty())
            known += "; did you mean '" + near + "'?";
        found.errors.push_back(
            {engine::content::sourceOfField(*t, "roomId"),
             std::string(kType) + " '" + t->object().name() + "': roomId '" + written +
                 "' is the room of no RoomData and no mission (the rooms: " +
                 (known.empty() ? "none" : known) +
                 "): no mission is played there, so this target never registers nor counts"});
    }
}

// The constant exists for its initialiser, which registers the check during static initialisation,
// before anything calls into this code by name.
[[maybe_unused]] const bool checked =
    engine::content::registerPackCheck({.name = "target rooms", .scene = checkTargetRooms});

} // namespace

ROOMQUEST_REGISTER(game::TargetController, "TargetController") {
    using C = game::TargetController;
    // Brings in what the base class registers, so the fields below are only those this class adds.
    t.base<engine::ar::TrackableEventHandler>();
    t.field("m_MissionManager", &C::m_MissionManager)
        .required("a target seen starts or scans no mission");
    t.field("roomId", &C::roomId).required("SetMissionName names no mission of the target's room");
    t.field("missionName", &C::missionName);
    t.field("txt_wrongMissionText", &C::txt_wrongMissionText);
    t.field("badObject", &C::badObject);
    t.field("contentObject", &C::contentObject);
    // "type" names the component's own type in scene files.
    t.field("targetType", &C::type);
    t.field("currentAITargetInfoAnimatorController", &C::currentAITargetInfoAnimatorController);
    t.field("onTrackingFoundRightMission", &C::onTrackingFoundRightMission);
    t.field("onTrackingFoundWrongMission", &C::onTrackingFoundWrongMission);
    t.field("onTrackingLost", &C::onTrackingLost);
    t.op("OnMissionStart", &C::OnMissionStart);
    t.op("SetMissionName", &C::SetMissionName);
}

} // namespace game
