// What `roomquest check` adds for missions and the facilitator's parameters: every save
// id the parameter manager's lists hold, and the room Init gives every mission, lead to
// a room of its roomDataList (play finds such a mistake only as "can't find Room data by
// save id", with no place); every mission a mission manager may play names the app
// state of its mini-game; the parameter screen's entry has the scene it opens, and its
// room pickers a room the manager can save for each option.

#include "engine/content/Pack.h"
#include "engine/content/Sources.h"
#include "engine/content/Suggest.h"
#include "engine/core/AssetDatabase.h"
#include "engine/scene/World.h"
#include "engine/ui/Dropdown.h"
#include "framework/binders/DropdownExtend.h"
#include "frontend/CommandLine.h"
#include "missions/DenumNames.h"
#include "missions/MissionData.h"
#include "missions/MissionManager.h"
#include "missions/ParamManager.h"
#include "missions/RoomData.h"
#include "missions/screens/ParamCodeEnabler.h"

#include <algorithm>
#include <string>
#include <vector>

namespace game {

namespace {

using engine::content::CheckFindings;

// What content names an asset by: its id (its name for one made by code).
std::string label(const engine::Asset* a) {
    return a->id().empty() ? a->name() : a->id();
}

class SavedRooms {
public:
    SavedRooms(const ParamManager& manager, CheckFindings& found)
        : manager_(manager), found_(found) {}

    void check() {
        checkSaveIds();
        checkList("randomMissionList", manager_.randomMissionList);
        checkList("orderedMissionList", manager_.orderedMissionList);
        checkInitRoom();
    }

private:
    void error(const std::string& field, const std::string& message) {
        found_.errors.push_back({engine::content::sourceOfField(manager_, field),
                                 "ParamManager '" + manager_.name() + "': " + message});
    }

    const RoomData* bySaveId(int id) const {
        for (const RoomData* r : manager_.roomDataList)
            if (r && r->saveId == id)
                return r;
        return nullptr;
    }

    const RoomData* byRoom(const DenumVariable* room) const {
        for (const RoomData* r : manager_.roomDataList)
            if (r && room && sameName(r->roomId, room))
                return r;
        return nullptr;
    }

    // "0 'rooms/rest', 1 'rooms/driving'"
    std::string saveIds() const {
        std::string out;
        for (const RoomData* r : manager_.roomDataList)
            if (r)
                out +=
                    (out.empty() ? "" : ", ") + std::to_string(r->saveId) + " '" + label(r) + "'";
        return out.empty() ? "roomDataList is empty" : "the save ids: " + out;
    }

    // Two rooms of one save id: a mission saved in the second comes back in the first.
    void checkSaveIds() {
        const auto& rooms = manager_.roomDataList;
        for (size_t i = 0; i < rooms.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (rooms[i] && rooms[j] && rooms[i] != rooms[j] &&
                    rooms[i]->saveId == rooms[j]->saveId) {
                    error("roomDataList/" + std::to_string(i),
                          "rooms '" + label(rooms[j]) + "' and '" + label(rooms[i]) +
                              "' have the same saveId " + std::to_string(rooms[i]->saveId) +
                              ": a mission saved in '" + label(rooms[i]) + "' comes back in '" +
                              label(rooms[j]) + "'");
                    break;
                }
    }

    void checkList(const std::string& field, const std::vector<MissionParamList>& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            const MissionParamList& e = list[i];
            const RoomData* saved = bySaveId(e.roomId);
            const RoomData* named = byRoom(e.room);
            const std::string at = field + "/" + std::to_string(i) + "/roomId";
            const std::string entry = field + " entry " + std::to_string(i) + ": ";
            const std::string mean = named ? "; did you mean " + std::to_string(named->saveId) +
                                                 " ('" + label(named) + "', the entry's room)?"
                                           : std::string();
            if (!saved)
                error(at, entry + "no room of roomDataList has the save id " +
                              std::to_string(e.roomId) +
                              " (play logs \"can't find Room data by save id => " +
                              std::to_string(e.roomId) + "\" and the mission has no room; " +
                              saveIds() + mean + ")");
            else if (named && named != saved)
                error(at, entry + "roomId " + std::to_string(e.roomId) + " is the save id of '" +
                              label(saved) + "', not of the entry's room '" + label(e.room) +
                              "' (the mission is played in '" + label(saved) + "'" + mean + ")");
        }
    }

    // Init sets every mission in the Datacenter room: a room without a RoomData is
    // saved with save id -1.
    void checkInitRoom() {
        const DenumVariable* room = manager_.Datacenter;
        if (!room || byRoom(room))
            return;
        std::vector<std::string> names;
        for (const RoomData* r : manager_.roomDataList)
            if (r && r->roomId)
                names.push_back(label(r->roomId));
        error("Datacenter",
              "Datacenter '" + label(room) +
                  "' is the room of no RoomData of roomDataList: the missions Init sets in it "
                  "are saved with save id -1 and come back without a room (\"can't find Room "
                  "data by save id => -1\")" +
                  engine::content::didYouMean(label(room), names));
    }

    const ParamManager& manager_;
    CheckFindings& found_;
};

void checkMissions(engine::World& world, const std::string&, CheckFindings& found) {
    for (const ParamManager* manager : world.assets().all<ParamManager>())
        SavedRooms(*manager, found).check();
    // Without a mission manager no mission is played (a parameter screen alone).
    if (world.assets().all<MissionManager>().empty())
        return;
    for (const MissionData* m : world.assets().all<MissionData>()) {
        if (!m->game)
            found.warnings.push_back(
                {engine::content::sourceOfField(*m, "game"),
                 "MissionData '" + label(m) +
                     "': game is not set: the mission's StartGame moves the app to no state and "
                     "no mini-game opens"});
        const bool debrief = m->speecheDebriefVar || !m->speechTextbriefCorrect.empty() ||
                             !m->speechTextdebriefWrong.empty();
        if (debrief && !m->missionDoneSpeech)
            found.warnings.push_back(
                {engine::content::sourceOfField(*m, "missionDoneSpeech"),
                 "MissionData '" + label(m) +
                     "': missionDoneSpeech is not set: ConfirmAnswer writes the debrief into "
                     "speecheDebriefVar, but no speech plays it and the players never see it"});
    }
}

// A mission's room picker offers one room per option of its dropdown, each a room the
// parameter manager can save (else the choice is saved as -1).
void checkRoomPickers(engine::World& world, CheckFindings& found) {
    auto managers = world.assets().all<ParamManager>();
    for (const DropdownExtend* d : world.findObjectsOfType<DropdownExtend>(true)) {
        const std::string name = "DropdownExtend '" + d->object().name() + "': ";
        if (const engine::Dropdown* list = d->myDropdown.get();
            list && d->denumList.size() < list->options.size())
            found.errors.push_back(
                {engine::content::sourceOfField(*d, "denumList"),
                 name + "denumList has " + std::to_string(d->denumList.size()) +
                     (d->denumList.size() == 1 ? " entry" : " entries") + " for the " +
                     std::to_string(list->options.size()) + " options of its Dropdown '" +
                     list->object().name() + "': choosing option " +
                     std::to_string(d->denumList.size()) + " or after gives no room"});
        if (managers.empty())
            continue;
        for (size_t i = 0; i < d->denumList.size(); ++i) {
            const DenumVariable* room = d->denumList[i];
            bool saved = !room;
            for (const ParamManager* m : managers)
                for (const RoomData* r : m->roomDataList)
                    saved = saved || (r && sameName(r->roomId, room));
            if (!saved)
                found.warnings.push_back(
                    {engine::content::sourceOfField(*d, "denumList/" + std::to_string(i)),
                     name + "room '" + label(room) +
                         "' is the room of no RoomData of a ParamManager's roomDataList: a "
                         "mission set in it is saved with save id -1 and comes back without a "
                         "room"});
        }
    }
}

// The right code of the parameter screen's entry opens a scene of a fixed name.
void checkParamEntries(engine::World& world, const std::string&, const std::string&,
                       CheckFindings& found) {
    checkRoomPickers(world, found);
    if (world.scenes().hasScene(ParamCodeEnabler::kParamsHubScene))
        return;
    for (const ParamCodeEnabler* e : world.findObjectsOfType<ParamCodeEnabler>(true))
        found.errors.push_back(
            {engine::content::sourceOfComponent(*e),
             "ParamCodeEnabler '" + e->object().name() + "': the pack has no scene named '" +
                 ParamCodeEnabler::kParamsHubScene +
                 "', which the right code opens (play logs \"Scene '" +
                 ParamCodeEnabler::kParamsHubScene + "' is not in the build\" once it is keyed)"});
}

[[maybe_unused]] const bool registered = engine::content::registerPackCheck(
    {.name = "missions", .run = checkMissions, .scene = checkParamEntries});

} // namespace

} // namespace game
