/*
 * Keeps the missions and rooms chosen for a play-through in two separate lists, one for random and
 * one for defined order, with the order flag picking which is current. Init fills them from the
 * saved parameters of the chosen difficulty level or from defaults. Edits then change a list, mark
 * it unsaved and run CheckParamValidity, which publishes a code and a message through variables.
 * Save and Load go through the preference store under keys that start with the level's name, so a
 * level must be set before either has an effect. GetMissionDataList finally turns the current list
 * into missions with their room details filled in.
 */
#include "missions/ParamManager.h"

#include "engine/content/Registry.h"
#include "engine/culture/CultureSystem.h"
#include "engine/prefs/PreferenceService.h"
#include "framework/events/GameEvent.h"
#include "framework/variables/BoolVariable.h"
#include "framework/variables/DenumVariable.h"
#include "framework/variables/IntVariable.h"
#include "framework/variables/StringVariable.h"
#include "framework/variables/WiringError.h"
#include "missions/DenumNames.h"
#include "missions/JSONMissionParamListWraper.h"
#include "missions/MissionData.h"
#include "missions/MissionManager.h"
#include "missions/RoomData.h"
#include "speech/SpeechTextVariable.h"

#include <algorithm>
#include <climits>

namespace game {

namespace {

// Suffixes that LevelKey appends to the level's name: a level named "Easy" stores its count under
// "Easy_missionNumber". Changing one of these strings makes values already stored under the old
// key unreachable.
const char* const kMissionNumber = "_missionNumber";
const char* const kIsRandomOrder = "_isRandomOrder";
const char* const kRandomMissionList = "_randomMissionList";
const char* const kOrderedMissionList = "_orderedMissionList";
const char* const kSaveTimeStamp = "_saveTimeStamp";

// Searches from the back, so a mission listed twice resolves to its latest entry: in A, B, A the
// index of A is 2. SetMissionRoom relies on this to reach the entry that AddMission has just
// appended.
template <class List> int lastIndexOf(const List& list, const DenumVariable* m) {
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i)
        if (sameName(list[i].mission, m))
            return i;
    return -1;
}

// The three fields are copied before onChange fires, so a listener sees the complete new text and
// not a mix of old and new.
void copySpeechText(SpeechTextVariable& to, const SpeechTextVariable& from) {
    to.separatorChar = from.separatorChar;
    to.stringsToConcatenateList = from.stringsToConcatenateList;
    to.value = from.value;
    to.onChange.invoke();
}

} // namespace

// Logs the missing reference and returns false. Callers use the result either to skip one
// assignment or to leave the whole operation, so a missing reference is reported and not
// dereferenced.
bool ParamManager::wired(const void* reference, const char* field, const char* operation) const {
    if (reference)
        return true;
    logWiringError(world(), "ParamManager", name(),
                   engine::cat(field, " is not set (", operation, ")"));
    return false;
}

engine::PreferenceStore& ParamManager::store() const {
    return engine::preferences(world());
}

// The result follows the current culture's format. It is stored and shown as text and is not
// parsed back here.
std::string ParamManager::nowText() const {
    return engine::currentCulture(world()).generalDateTime(engine::localNow(world()));
}

// Without a level the key is the bare suffix, shared by no level in particular. HasSavedParams and
// Save test for a level first, so such a key is neither read nor written by Load or Save.
std::string ParamManager::LevelKey(std::string_view suffix) const {
    return (difficultyLevel ? difficultyLevel->name() : std::string()) + std::string(suffix);
}

// Tests one key on behalf of the whole set. The mission count is the last key Save sets, so the
// lists, the timestamp and the order flag have been set before it.
bool ParamManager::HasSavedParams() const {
    return difficultyLevel && store().hasKey(LevelKey(kMissionNumber));
}

// Falls back to the initial setting when the variable is not wired, so choosing the current list
// works in either case.
bool ParamManager::randomOrder() const {
    return isRandomOrder ? isRandomOrder->Value() : isRandomOrderToInit;
}

int ParamManager::missionCount() const {
    return missionNumber ? missionNumber->Value() : 0;
}

// Switching the order flag changes which list this returns and copies nothing across. A mission
// added in random order is therefore absent after a switch to defined order, and is back after
// switching again.
std::vector<MissionParamList>& ParamManager::currentList() {
    return randomOrder() ? randomMissionList : orderedMissionList;
}
const std::vector<MissionParamList>& ParamManager::currentList() const {
    return randomOrder() ? randomMissionList : orderedMissionList;
}

// The position found here is what gets saved, so reordering missionNameList makes existing saves
// point to other missions. New names belong at the end.
int ParamManager::missionIdOf(DenumVariable* m) const {
    for (size_t i = 0; i < missionNameList.size(); ++i)
        if (m && sameName(missionNameList[i], m))
            return static_cast<int>(i);
    return -1;
}

// Codes published by this class: 1 for valid, -1 for a choice that cannot be played, -2 when a
// save is still needed.
void ParamManager::setValidity(int value) {
    if (wired(paramValidity, "paramValidity", "CheckParamValidity"))
        paramValidity->SetValue(value);
}

void ParamManager::setMessage(const std::string& text) {
    if (wired(infoMessage, "infoMessage", "CheckParamValidity"))
        infoMessage->SetValue(text);
}

// The initial values are set before the listeners are added, so setting them does not count as an
// edit.
void ParamManager::onEnable() {
    if (wired(missionNumber, "missionNumber", "enable"))
        missionNumber->SetValue(missionNumberToInit);
    if (wired(isRandomOrder, "isRandomOrder", "enable"))
        isRandomOrder->SetValue(isRandomOrderToInit);
    // One flag stands for both listeners, so they are added together or not at all. onDisable
    // depends on this when it uses both pointers without checking them.
    if (missionNumber && isRandomOrder) {
        missionNumber->onChange.add(this, &ParamManager::OnParamEdited);
        isRandomOrder->onChange.add(this, &ParamManager::OnParamEdited);
        editListening_ = true;
    }
    SetUnsavedEdits(false);
}

// Publishes when the state changes, and also when the variable disagrees with it, which puts right
// a value set elsewhere. Otherwise nothing is set, so a run of edits does not repeat the same
// value.
void ParamManager::SetUnsavedEdits(bool on) {
    const bool changed = unsavedEdits_ != on;
    unsavedEdits_ = on;
    if (hasUnsavedEdits && (changed || hasUnsavedEdits->Value() != on))
        hasUnsavedEdits->SetValue(on);
}

// Loading and initialising change the same variables as the facilitator does. The depth counter
// tells the two apart, so restored values are not reported as unsaved edits.
void ParamManager::OnParamEdited() {
    if (restoring_ == 0)
        SetUnsavedEdits(true);
}

void ParamManager::onDisable() {
    if (editListening_) {
        missionNumber->onChange.removeLast(this, &ParamManager::OnParamEdited);
        isRandomOrder->onChange.removeLast(this, &ParamManager::OnParamEdited);
        editListening_ = false;
    }
    // The validity listeners are added by Init and the edit listeners by onEnable, so each pair
    // has its own flag and may be present without the other.
    if (!validityListening_)
        return;
    if (isRandomOrder)
        isRandomOrder->onChange.removeLast(this, &ParamManager::CheckParamValidity);
    if (missionNumber)
        missionNumber->onChange.removeLast(this, &ParamManager::CheckParamValidity);
    validityListening_ = false;
}

namespace {
// Changes made while it lives restore the parameters rather than edit them.
struct Restoring {
    // A counter and not a bool, because the scopes nest: Init raises it to 1, the Load it calls
    // raises it to 2, and the return from Load brings it back to 1, so the rest of Init still
    // counts as restoring.
    int& depth;
    explicit Restoring(int& d) : depth(d) { ++depth; }
    ~Restoring() { --depth; }
    // A copy would lower the depth on destruction without having raised it, so copying is ruled
    // out.
    Restoring(const Restoring&) = delete;
    Restoring& operator=(const Restoring&) = delete;
};
} // namespace

// Rebuilds the parameters from scratch, then takes one of two routes: the saved set through Load,
// or the defaults. The order flag is not reset here, so the defaults go into the list for
// whichever order is current.
void ParamManager::Init() {
    Log("PARAMS INIT CALL");
    // Must come before the first change below, since AddMission, SetMissionRoom and the variable
    // listeners all report edits.
    Restoring restoring(restoring_);
    SetUnsavedEdits(false);
    if (!wired(missionNumber, "missionNumber", "Init") ||
        !wired(isRandomOrder, "isRandomOrder", "Init"))
        return;
    // Once only: a second Init must not make every change check twice.
    if (!validityListening_) {
        isRandomOrder->onChange.add(this, &ParamManager::CheckParamValidity);
        missionNumber->onChange.add(this, &ParamManager::CheckParamValidity);
        validityListening_ = true;
    }
    missionNumber->SetValue(missionNumberToInit);
    orderedMissionList.clear();
    randomMissionList.clear();

    // An unset currentBuild, or one holding 1, takes the default route even when saved parameters
    // exist.
    if (HasSavedParams() && currentBuild && currentBuild->Value() != 1) {
        Load();
        return;
    }
    Log("No Param data saved");
    Log("Set default params");
    if (isDifficultyLevelSelected)
        isDifficultyLevelSelected->SetValue(false);
    setValidity(1);
    setMessage("paramètres par défaut");
    // The count is cut to what the list can supply: 5 wanted with 3 in missionDataList gives 3
    // default missions and an error. Zero or less adds none.
    int wanted = missionCount();
    if (wanted > static_cast<int>(missionDataList.size())) {
        world().log().error(engine::cat("ParamManager '", name(), "': ", wanted,
                                        " default missions wanted, missionDataList holds only ",
                                        missionDataList.size()));
        wanted = static_cast<int>(missionDataList.size());
    }
    for (int i = 0; i < wanted; ++i) {
        MissionData* mission = missionDataList[i];
        if (!mission) {
            world().log().error(engine::cat("ParamManager '", name(), "': missionDataList entry ",
                                            i, " is not set"));
            // A gap is skipped and not replaced, so the list may end up shorter than the mission
            // count. In random order CheckParamValidity then reports -1.
            continue;
        }
        Log(nameOf(mission->missionName));
        // The order matters, because SetMissionRoom looks the mission up in the current list.
        // Between the two calls the entry has no room and the validity is -1; SetMissionRoom
        // checks again once the room is in place.
        AddMission(mission->missionName);
        SetMissionRoom(mission->missionName, Datacenter);
    }
}

// Returns true only if the whole list came back as saved. The output is cleared first, so a
// missing or unreadable save leaves an empty list and not the previous level's missions.
bool ParamManager::loadList(std::string_view suffix, std::vector<MissionParamList>& out) {
    out.clear();
    std::string key = LevelKey(suffix);
    if (!store().hasKey(key)) {
        world().log().error(engine::cat("ParamManager '", name(), "': saved list ", key,
                                        " is missing; the list stays empty"));
        return false;
    }
    std::string text = store().getString(key);
    std::string error;
    auto parsed = JSONMissionParamListWraper::CreateFromJson(text, error);
    if (!parsed) {
        world().log().error(engine::cat("ParamManager '", name(), "': saved list ", key,
                                        " cannot be read (", error,
                                        "); it stays in the store until the next save"));
        return false;
    }
    // Entries the parser rejected are logged and make the list incomplete, but the remaining ones
    // are still used.
    bool complete = parsed->errors.empty();
    for (auto& e : parsed->errors)
        world().log().error(
            engine::cat("ParamManager '", name(), "': saved list ", key, e, ": entry left out"));
    for (size_t i = 0; i < parsed->data.size(); ++i) {
        MissionParamList entry = parsed->data[i];
        // Saved entries identify their mission by position, so the number is checked before it is
        // used as an index. With 4 mission names, 0 to 3 are accepted, while 4, or the -1 saved
        // for an unknown mission, drops the entry.
        if (entry.missionId < 0 || entry.missionId >= static_cast<int>(missionNameList.size()) ||
            !missionNameList[entry.missionId]) {
            world().log().error(engine::cat(
                "ParamManager '", name(), "': saved list ", key, " entry ", i, ": missionId ",
                entry.missionId, " names no mission of missionNameList; entry left out"));
            complete = false;
            continue;
        }
        entry.mission = missionNameList[entry.missionId];
        RoomData* room = GetRoomDataBySaveId(entry.roomId);
        if (room) {
            entry.room = room->roomId;
        } else {
            // The mission stays chosen; the missing room shows in the validity message.
            world().log().error(engine::cat("ParamManager '", name(), "': saved list ", key,
                                            " entry ", i, " (", nameOf(entry.mission), "): roomId ",
                                            entry.roomId,
                                            " names no room of roomDataList; no room kept"));
            entry.roomId = -1;
            complete = false;
        }
        out.push_back(entry);
    }
    return complete;
}

// Does nothing when the level has no save, which leaves the current lists as they are. The lists
// are restored before the order flag and the count, because listeners on those two can run
// CheckParamValidity, which reads the lists.
void ParamManager::Load() {
    if (!HasSavedParams())
        return;
    Restoring restoring(restoring_);
    SetUnsavedEdits(false);
    auto& prefs = store();
    bool complete = loadList(kRandomMissionList, randomMissionList);
    // The call stands to the left of && on purpose: the other way round, an incomplete random list
    // would short-circuit and the ordered list would not be loaded at all.
    complete = loadList(kOrderedMissionList, orderedMissionList) && complete;
    Log("LOADED json_orderedMissionList => " + prefs.getString(LevelKey(kOrderedMissionList)));

    // Save writes 1 or 0; any other stored number reads as defined order.
    bool random = prefs.getInt(LevelKey(kIsRandomOrder)) == 1;
    if (isRandomOrder)
        isRandomOrder->SetValue(random);
    Log(std::string("LOADED isRandomOrder => ") + (random ? "True" : "False"));
    int count = prefs.getInt(LevelKey(kMissionNumber));
    if (missionNumber)
        missionNumber->SetValue(count);
    Log(engine::cat("LOADED missionNumber => ", count));
    Log("DATA LOADED !");
    if (onSaveLoaded)
        onSaveLoaded->Raise();
    // Set after the variables, so that this message replaces whatever their listeners published
    // while the values were being restored.
    setValidity(1);
    setMessage("paramètres chargés du " + prefs.getString(LevelKey(kSaveTimeStamp)));
    // Entries that no longer match the authored lists were left out: say what that means.
    if (!complete)
        CheckParamValidity();
}

// Stores both lists, not just the current one, so switching the order after a later Load still
// finds the other list. The keys are set one by one, and the result of the store's own save then
// decides what the facilitator is told.
void ParamManager::Save() {
    if (!wired(difficultyLevel, "difficultyLevel", "Save"))
        return;
    auto& prefs = store();
    // Taken once, so that the stored time and the one in the success message are the same.
    std::string now = nowText();
    prefs.setString(LevelKey(kSaveTimeStamp), now);
    std::string random = JSONMissionParamListWraper(randomMissionList).ToJson();
    prefs.setString(LevelKey(kRandomMissionList), random);
    Log("SAVE json_randomMissionList => " + random);
    std::string ordered = JSONMissionParamListWraper(orderedMissionList).ToJson();
    prefs.setString(LevelKey(kOrderedMissionList), ordered);
    Log("SAVE json_orderedMissionList => " + ordered);
    int randomFlag = randomOrder() ? 1 : 0;
    prefs.setInt(LevelKey(kIsRandomOrder), randomFlag);
    Log(engine::cat("SAVE isRandomOrder => ", randomFlag));
    prefs.setInt(LevelKey(kMissionNumber), missionCount());
    Log(engine::cat("SAVE missionNumber => ", missionCount()));
    Log("DATA SAVED !");
    // On failure the method leaves before the unsaved flag is cleared, so pending edits stay
    // marked as unsaved.
    if (!prefs.save()) {
        // The store has said why; the facilitator must not read that it was saved.
        setValidity(-2);
        setMessage("La sauvegarde des paramètres a échoué, une sauvegarde est requise pour "
                   "poursuivre.");
        return;
    }
    SetUnsavedEdits(false);
    setValidity(1);
    setMessage("paramètres sauvegardés ! " + now);
}

// Runs its tests in rising order of priority, each overwriting the code and message of the one
// before. A missing save gives -2, but a list that cannot be played turns that into -1.
void ParamManager::CheckParamValidity() {
    // Counts 12 per mission, so 3 missions give 36. The product is computed as long long because
    // 200,000,000 missions would give 2,400,000,000, beyond a 32-bit int; the clamp then brings it
    // back into range.
    if (estimatedTime)
        estimatedTime->SetValue(
            static_cast<int>(std::clamp<long long>(missionCount() * 12LL, INT_MIN, INT_MAX)));
    // The code is published at once and may be replaced further down, so a listener on
    // paramValidity can see 1 just before -1. The message is held in a local and published once,
    // at the end.
    setValidity(1);
    std::string message = "Paramètres valides";
    if (!HasSavedParams() && currentBuild && currentBuild->Value() != 1) {
        setValidity(-2);
        message = "Paramètres valides, mais il n'y a aucune sauvarde des paramètres, une "
                  "sauvegarde est requise pour poursuivre.";
    }
    if (randomOrder()) {
        // Random order needs at least as many missions as games: a count of 3 with 2 missions
        // listed is invalid, while 2 with 3 listed is accepted. Defined order has no such test.
        if (static_cast<int>(randomMissionList.size()) < missionCount()) {
            setValidity(-1);
            message = "Paramètres invalides, en mode HASARD, le nombre de parties ne peut pas "
                      "être supérieur au nombre de missions";
        }
        // Runs after the count test, so an entry without a mission or room replaces the count
        // message.
        for (auto& e : randomMissionList) {
            if (!e.mission || !e.room) {
                setValidity(-1);
                message = "Une erreur est survenue en mode ordre hasard";
            }
        }
    } else {
        for (auto& e : orderedMissionList) {
            if (!e.mission || !e.room) {
                setValidity(-1);
                message = "Une erreur est survenue en mode ordre défini.";
            }
        }
    }
    setMessage(message);
}

// Appends without looking for duplicates and leaves the room unset, so the check at the end
// reports -1 until SetMissionRoom supplies one.
void ParamManager::AddMission(DenumVariable* m) {
    MissionParamList entry(m, nullptr);
    entry.missionId = missionIdOf(m);
    currentList().push_back(entry);
    OnParamEdited();
    CheckParamValidity();
}

// Writes to the ordered list whatever the order flag says, unlike AddMission, which follows it.
// The room comes with the mission, so no SetMissionRoom call is needed afterwards.
void ParamManager::AddOrderedMission(DenumVariable* m, DenumVariable* r) {
    MissionParamList entry(m, r);
    entry.missionId = missionIdOf(m);
    entry.roomId = GetSaveIndexOfRoom(r);
    orderedMissionList.push_back(entry);
    Log(engine::cat("mission id => ", entry.missionId));
    OnParamEdited();
    CheckParamValidity();
}

// Removes every entry with this mission's name from the current list, whereas the index lookups
// pick just the last one. The other list keeps its entries.
void ParamManager::RemoveMission(DenumVariable* m) {
    auto& list = currentList();
    std::erase_if(list, [m](const MissionParamList& e) { return sameName(e.mission, m); });
    if (isRoomsSelected)
        isRoomsSelected->SetValue(!randomMissionList.empty());
    OnParamEdited();
    CheckParamValidity();
}

// A null argument or a mission missing from the current list is ignored without a message, and
// nothing is marked as edited.
void ParamManager::SetMissionRoom(DenumVariable* m, DenumVariable* r) {
    if (!m || !r)
        return;
    int k = GetMissionIndex(m);
    if (k == -1)
        return;
    auto& entry = currentList()[k];
    // Both fields must change together: CheckParamValidity looks at the pointer, while saving and
    // GetMissionDataList go by the number.
    entry.room = r;
    entry.roomId = GetSaveIndexOfRoom(r);
    OnParamEdited();
    CheckParamValidity();
}

// Exchanges two entries and does not shift those between: moving A to position 2 in A, B, C gives
// C, B, A. Unlike the other edits it saves at once, so the message left on display is the one from
// Save.
void ParamManager::SetMissionIndex(DenumVariable* m, int i) {
    int k = GetMissionIndex(m);
    if (!randomOrder())
        Log(std::to_string(k));
    auto& list = currentList();
    int size = static_cast<int>(list.size());
    // Both indexes are checked before the swap, since either one outside the list would access
    // memory beyond it.
    if (k < 0 || i < 0 || i >= size) {
        world().log().error(engine::cat(
            "ParamManager '", name(), "': SetMissionIndex(", nameOf(m), ", ", i,
            "): ", k < 0 ? "the mission is not in the list" : "the position is outside the list",
            " of ", size, " entries; nothing moved"));
        return;
    }
    std::swap(list[k], list[i]);
    OnParamEdited();
    CheckParamValidity();
    Save();
}

// The index belongs to the current list and loses its meaning when the order flag changes.
int ParamManager::GetMissionIndex(DenumVariable* m) const {
    return randomOrder() ? GetRandMissionIndex(m) : GetOrderedMissionIndex(m);
}

int ParamManager::GetOrderedMissionIndex(DenumVariable* m) const {
    return lastIndexOf(orderedMissionList, m);
}

int ParamManager::GetRandMissionIndex(DenumVariable* m) const {
    return lastIndexOf(randomMissionList, m);
}

// The inverse of GetRoomDataBySaveId. The saveId is a number held by the room itself, so
// reordering roomDataList does not disturb saved rooms as long as the ids stay unique; with
// duplicates, the first match wins.
int ParamManager::GetSaveIndexOfRoom(DenumVariable* r) const {
    for (RoomData* room : roomDataList)
        if (room && r && sameName(room->roomId, r))
            return room->saveId;
    return -1;
}

// Callers must handle null: loadList keeps the mission without a valid room number, and
// GetMissionDataList leaves the entry out.
RoomData* ParamManager::GetRoomDataBySaveId(int id) {
    for (RoomData* room : roomDataList)
        if (room && room->saveId == id)
            return room;
    Log(engine::cat("can't find Room data by save id => ", id));
    return nullptr;
}

MissionData* ParamManager::GetMissionDataByName(DenumVariable* n) {
    for (MissionData* mission : missionDataList)
        if (mission && n && sameName(mission->missionName, n))
            return mission;
    Log("can't find mission Data by name => " + (n ? n->name() : std::string()));
    return nullptr;
}

// Returns the usable entries of the current list in list order, without shuffling them or cutting
// them to the mission count. It also refreshes the problem-count speech, so calling it is more
// than a query.
std::vector<MissionData*> ParamManager::GetMissionDataList() {
    UpdateSpeechSolveProblemes();
    std::vector<MissionData*> out;
    const auto& list = currentList();
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        RoomData* room = GetRoomDataBySaveId(e.roomId);
        MissionData* mission = GetMissionDataByName(e.mission);
        if (!room || !mission) {
            world().log().error(engine::cat("ParamManager '", name(), "': entry ", i, " (",
                                            nameOf(e.mission), ", roomId ", e.roomId,
                                            ") left out of the play-through: no ",
                                            !mission ? "mission" : "room", " found"));
            continue;
        }
        // The room details are written into the shared MissionData object, and no copy is made.
        // They stay there until the next call, and a mission listed twice yields the same pointer
        // twice, carrying the room of its later entry.
        mission->roomId = room->roomId;
        mission->room = room->roomName;
        mission->wrongRoomMissionWarningText = room->wrongRoomText;
        mission->scanneMeToStartMissionWarningText = room->scaneMeText;
        mission->colorName = room->color;
        mission->targetToStartMission = room->startTarget;
        mission->tool01ImageAvatar = room->tool_01_Target;
        mission->tool02ImageAvatar = room->tool_02_Target;
        mission->tool03ImageAvatar = room->tool_03_Target;
        mission->gameImageAvatar = room->gameTarget;
        out.push_back(mission);
    }
    return out;
}

// The one-problem text is copied first and replaced when the count is 2 or more. If the text for
// several is not wired, the first one therefore stays in place; when both are copied, listeners
// are notified twice.
void ParamManager::UpdateSpeechSolveProblemes() {
    if (!wired(speechSolveProblems, "speechSolveProblems", "UpdateSpeechSolveProblemes") ||
        !wired(speechSolveOneProblem, "speechSolveOneProblem", "UpdateSpeechSolveProblemes"))
        return;
    copySpeechText(*speechSolveProblems, *speechSolveOneProblem);
    if (missionCount() >= 2 &&
        wired(speechSolveMannyProblems, "speechSolveMannyProblems", "UpdateSpeechSolveProblemes")) {
        copySpeechText(*speechSolveProblems, *speechSolveMannyProblems);
        Log("Solve many problems speech");
    }
}

// Changes which keys Save and Load use but loads nothing itself. The lists keep their contents
// until Load or Init runs for the new level.
void ParamManager::SetDifficultyLevel(DenumVariable* dif) {
    difficultyLevel = dif;
    if (!wired(isDifficultyLevelSelected, "isDifficultyLevelSelected", "SetDifficultyLevel"))
        return;
    isDifficultyLevelSelected->SetValue(true);
    isDifficultyLevelSelected->OnChange();
}

void ParamManager::Log(const std::string& text) {
    world().log().info(text);
}

} // namespace game

// Members are registered under quoted names, so renaming one in C++ does not change the name it is
// registered under.
ROOMQUEST_REGISTER(game::MissionParamList, "MissionParamList") {
    using E = game::MissionParamList;
    t.field("mission", &E::mission);
    t.field("room", &E::room);
    t.field("missionId", &E::missionId);
    t.field("roomId", &E::roomId);
}

// The required and requiredFor marks mirror the wired() checks in the methods above: missionNumber
// and isRandomOrder are required outright, the others for a single operation. Adding or dropping a
// check in a method calls for the same change here.
ROOMQUEST_REGISTER(game::ParamManager, "ParamManager") {
    using P = game::ParamManager;
    t.field("currentBuild", &P::currentBuild);
    t.field("estimatedTime", &P::estimatedTime);
    t.field("difficultyLevel_00", &P::difficultyLevel_00);
    t.field("difficultyLevel_01", &P::difficultyLevel_01);
    t.field("difficultyLevel_02", &P::difficultyLevel_02);
    t.field("isDifficultyLevelSelected", &P::isDifficultyLevelSelected)
        .requiredFor("SetDifficultyLevel", "SetDifficultyLevel marks no level as chosen");
    t.field("isRoomsSelected", &P::isRoomsSelected);
    t.field("difficultyLevel", &P::difficultyLevel)
        .requiredFor("Save", "Save saves no difficulty level");
    t.field("paramValidity", &P::paramValidity)
        .requiredFor("CheckParamValidity",
                     "CheckParamValidity tells no one whether the parameters are valid");
    t.field("infoMessage", &P::infoMessage)
        .requiredFor("CheckParamValidity", "CheckParamValidity shows no message");
    t.field("missionNumberToInit", &P::missionNumberToInit);
    t.field("missionNumber", &P::missionNumber).required("the play-through has no mission count");
    t.field("randomMissionList", &P::randomMissionList);
    t.field("orderedMissionList", &P::orderedMissionList);
    t.field("isRandomOrderToInit", &P::isRandomOrderToInit);
    t.field("isRandomOrder", &P::isRandomOrder).required("the missions' order is never chosen");
    t.field("missionNameList", &P::missionNameList);
    t.field("missionDataList", &P::missionDataList);
    t.field("roomDataList", &P::roomDataList);
    t.field("restRoom", &P::restRoom);
    t.field("drivingRoom", &P::drivingRoom);
    t.field("trainingRoom", &P::trainingRoom);
    t.field("Datacenter", &P::Datacenter);
    t.field("speechSolveProblems", &P::speechSolveProblems)
        .requiredFor("UpdateSpeechSolveProblemes",
                     "the guide does not say how many problems are left");
    t.field("speechSolveOneProblem", &P::speechSolveOneProblem)
        .requiredFor("UpdateSpeechSolveProblemes",
                     "the guide does not say how many problems are left");
    t.field("speechSolveMannyProblems", &P::speechSolveMannyProblems)
        .requiredFor("UpdateSpeechSolveProblemes",
                     "the guide does not say how many problems are left");
    t.field("onSaveLoaded", &P::onSaveLoaded);
    t.field("m_MissionManager", &P::m_MissionManager);
    t.field("hasUnsavedEdits", &P::hasUnsavedEdits);
    // Operations registered by name. The lookups that return a value, such as GetMissionIndex and
    // GetMissionDataList, are not among them and are reached from C++.
    t.op("Init", &P::Init);
    t.op("SetDifficultyLevel", &P::SetDifficultyLevel);
    t.op("AddMission", &P::AddMission);
    t.op("RemoveMission", &P::RemoveMission);
    t.op("AddOrderedMission", &P::AddOrderedMission);
    t.op("SetMissionRoom", &P::SetMissionRoom);
    t.op("SetMissionIndex", &P::SetMissionIndex);
    t.op("Save", &P::Save);
    t.op("Load", &P::Load);
    t.op("CheckParamValidity", &P::CheckParamValidity);
    t.op("UpdateSpeechSolveProblemes", &P::UpdateSpeechSolveProblemes);
    t.op("Log", &P::Log);
}
