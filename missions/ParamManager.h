#pragma once
// The facilitator's parameters: difficulty level, number of missions, random or set
// order, which missions take part and the room of each. The parameters are checked and
// reported in French through infoMessage (paramValidity: 1 valid, -1 invalid, -2 valid
// but not yet saved), saved in the preference store under keys prefixed by the
// difficulty level's name ("<level>_missionNumber", "_isRandomOrder",
// "_randomMissionList", "_orderedMissionList", "_saveTimeStamp"), reloaded at the next
// start, and turned into the missions the mission manager plays.
//
// Two lists exist side by side, one per order mode; isRandomOrder says which one is in
// force, and every editing operation works on that one (AddOrderedMission always on the
// set-order list). Missions and rooms match when their asset names are equal.

#include "engine/core/Asset.h"
#include "missions/MissionParamList.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PreferenceStore;
}

namespace game {

class BoolVariable;
class DenumVariable;
class GameEvent;
class IntVariable;
class MissionData;
class MissionManager;
class RoomData;
class SpeechTextVariable;
class StringVariable;

class ParamManager : public engine::Asset {
public:
    // Applies missionNumberToInit and isRandomOrderToInit (with notices).
    void onEnable() override;
    // Removes the validity check from isRandomOrder and missionNumber.
    void onDisable() override;

    void Init();
    void SetDifficultyLevel(DenumVariable* dif);
    void AddMission(DenumVariable* m);
    void RemoveMission(DenumVariable* m);
    void AddOrderedMission(DenumVariable* m, DenumVariable* r);
    void SetMissionRoom(DenumVariable* m, DenumVariable* r);
    void SetMissionIndex(DenumVariable* m, int i);
    int GetMissionIndex(DenumVariable* m) const;
    int GetOrderedMissionIndex(DenumVariable* m) const;
    int GetRandMissionIndex(DenumVariable* m) const;
    void Save();
    void Load();
    void CheckParamValidity();
    std::vector<MissionData*> GetMissionDataList();
    RoomData* GetRoomDataBySaveId(int id);
    int GetSaveIndexOfRoom(DenumVariable* r) const;
    MissionData* GetMissionDataByName(DenumVariable* n);
    void UpdateSpeechSolveProblemes();
    void Log(const std::string& text);

    // True when parameters were saved for the current difficulty level.
    bool HasSavedParams() const;
    // True while the parameters hold edits that are not saved: an editing operation or
    // a change of the count or the order mode made them; Init, Load and a save that
    // reached the disk clear them. The parameter screen shows these edits when it opens
    // again, so that what it shows is what the next save writes.
    bool HasUnsavedEdits() const { return unsavedEdits_; }
    // For the parameter screen's own defaults, which are not the facilitator's edits.
    void SetUnsavedEdits(bool on);
    // The preference-store key of the current level for `suffix` ("Facile_missionNumber").
    std::string LevelKey(std::string_view suffix) const;

    // May be unset: 1 never loads saved parameters and never demands a save; 3 makes
    // the parameter screen restore itself from saved parameters.
    IntVariable* currentBuild = nullptr;
    // May be unset: 12 per mission.
    IntVariable* estimatedTime = nullptr;
    DenumVariable* difficultyLevel_00 = nullptr;
    DenumVariable* difficultyLevel_01 = nullptr;
    DenumVariable* difficultyLevel_02 = nullptr;
    BoolVariable* isDifficultyLevelSelected = nullptr;
    BoolVariable* isRoomsSelected = nullptr;
    DenumVariable* difficultyLevel = nullptr;
    IntVariable* paramValidity = nullptr;
    StringVariable* infoMessage = nullptr;
    int missionNumberToInit = 3;
    IntVariable* missionNumber = nullptr;
    std::vector<MissionParamList> randomMissionList;
    std::vector<MissionParamList> orderedMissionList;
    bool isRandomOrderToInit = true;
    BoolVariable* isRandomOrder = nullptr;
    std::vector<DenumVariable*> missionNameList;
    std::vector<MissionData*> missionDataList;
    std::vector<RoomData*> roomDataList;
    DenumVariable* restRoom = nullptr;
    DenumVariable* drivingRoom = nullptr;
    DenumVariable* trainingRoom = nullptr;
    DenumVariable* Datacenter = nullptr;
    SpeechTextVariable* speechSolveProblems = nullptr;
    SpeechTextVariable* speechSolveOneProblem = nullptr;
    SpeechTextVariable* speechSolveMannyProblems = nullptr;
    GameEvent* onSaveLoaded = nullptr;
    MissionManager* m_MissionManager = nullptr;
    // May be unset: follows HasUnsavedEdits (the screen's "modifications non
    // enregistrées" note).
    BoolVariable* hasUnsavedEdits = nullptr;

private:
    std::vector<MissionParamList>& currentList();
    const std::vector<MissionParamList>& currentList() const;
    bool randomOrder() const;
    int missionCount() const;
    int missionIdOf(DenumVariable* m) const;
    engine::PreferenceStore& store() const;
    // The local date and time as the current culture writes it.
    std::string nowText() const;
    // Reads one stored list into `out`; entries that no longer match the authored
    // lists are left out with an error line. False when something was left out.
    bool loadList(std::string_view suffix, std::vector<MissionParamList>& out);
    bool wired(const void* reference, const char* field, const char* operation) const;
    void setValidity(int value);
    void setMessage(const std::string& text);

    // Listener of missionNumber and isRandomOrder: a change outside Init and Load is an
    // edit.
    void OnParamEdited();

    bool validityListening_ = false;
    bool editListening_ = false;
    bool unsavedEdits_ = false;
    int restoring_ = 0; // inside Init or Load: changes are not edits
};

} // namespace game
