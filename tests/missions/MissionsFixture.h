/*
 * Wires rooms, missions and managers by hand, so that a test can run the mission flow without
 * loading authored files. The constructor creates the rooms, missions and shared variables;
 * makeParamManager hands them to a parameter manager, and makeMissionManager takes that manager,
 * so the calls go in this order. The asset store owns what is created, and the fixture keeps plain
 * pointers for tests to read and change. Both managers point to the same missionNumber variable,
 * so one write to it reaches both.
 */
#pragma once
// A small authored set for the mission tests: five missions (one per mini-game), four
// rooms, three difficulty levels, the parameter manager and the mission manager with
// their variables and events, a preference file in a temporary folder and a clock
// pinned to 23/12/2026 14:05:09.

#include "engine/animation/AnimatorController.h"
#include "engine/culture/CultureSystem.h"
#include "engine/prefs/PreferenceService.h"
#include "framework/events/GameEvent.h"
#include "framework/states/AppStateManager.h"
#include "framework/variables/AnimatorControllerVariable.h"
#include "framework/variables/BoolVariable.h"
#include "framework/variables/ColorVariable.h"
#include "framework/variables/DenumVariable.h"
#include "framework/variables/IntVariable.h"
#include "framework/variables/StringVariable.h"
#include "missions/MissionData.h"
#include "missions/MissionManager.h"
#include "missions/ParamManager.h"
#include "missions/RoomData.h"
#include "speech/SpeechGlobalManager.h"
#include "speech/SpeechTextVariable.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/support/TestWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace game::test {

// Every value a variable was set to, in order.
template <class V> struct Notices {
    explicit Notices(V* v) : variable(v) {
        // The listener holds this and is not removed here, so the object must stay at one address
        // and outlive the last change of the variable. Do not copy or move it.
        v->onChange.add([this] { values.push_back(variable->Value()); });
    }
    V* variable;
    std::vector<typename V::ValueType> values;
};

// A fresh instance is built for each test, so changes to missions or variables do not leak from
// one test to the next.
class MissionsFixture : public ::test::TestWorld {
protected:
    MissionsFixture() {
        world.system<engine::PreferenceService>().setFile(folder / "prefs.json");
        // These parts spell the same moment as kNow below; change both together. The result is
        // dereferenced unchecked, so they must form a real date.
        world.system<engine::CultureSystem>().pinClock(
            *engine::DateTime::fromParts(2026, 12, 23, 14, 5, 9, 0, engine::DateTime::Kind::Local));
        device().language = engine::SystemLanguage::French;

        // The position counts: makeParamManager gives roomIds[0] to restRoom, [1] to drivingRoom,
        // [2] to trainingRoom and [3] to Datacenter.
        const char* roomNames[] = {"restRoom", "drivingRoom", "trainingRoom", "Datacenter"};
        for (int i = 0; i < 4; ++i) {
            roomIds.push_back(make<DenumVariable>(roomNames[i]));
            auto* room = make<RoomData>(std::string("Room_") + roomNames[i]);
            // Save ids and the numbers in the texts start at 1, so room 0 has saveId 1 and
            // "couleur 1".
            room->saveId = i + 1;
            room->roomId = roomIds.back();
            room->roomName = std::string("Salle ") + roomNames[i];
            room->color = std::string("couleur ") + std::to_string(i + 1);
            room->scaneMeText = "scan " + std::to_string(i + 1);
            room->wrongRoomText = "wrong " + std::to_string(i + 1);
            rooms.push_back(room);
        }
        // Tests pick missions by position here: missions[1] is Reversi and missions[4] is Turret.
        // A new name belongs at the end, or those indexes shift.
        const char* missionNames[] = {"Mission_Laser", "Mission_Reversi", "Mission_CircleHop",
                                      "Mission_ColourCode", "Mission_Turret"};
        for (int i = 0; i < 5; ++i) {
            missionIds.push_back(make<DenumVariable>(missionNames[i]));
            gameStates.push_back(make<IntVariable>(std::string(missionNames[i]) + "_gameState"));
            gameStateIds.push_back(make<DenumVariable>(std::string("Game_") + missionNames[i]));
            debriefs.push_back(make<SpeechTextVariable>(std::string(missionNames[i]) + "_debrief"));
            // Built outside the store and added only once its fields are set, because adding a
            // mission resets it and writes its gameState, which must be there by then.
            auto* m = std::make_unique<MissionData>().release();
            m->missionName = missionIds.back();
            m->gameState = gameStates.back();
            m->game = gameStateIds.back();
            m->speecheDebriefVar = debriefs.back();
            m->answersList = {"a", "b", "c"};
            // Gives 0, 1, 2, 0, 1 for the five missions, each a valid index into the three
            // answers.
            m->correctAnswer = i % 3;
            m->speechTextbriefCorrect = "bravo " + std::to_string(i);
            m->speechTextdebriefWrong = "dommage " + std::to_string(i);
            // Ownership passes to the store here; m stays usable as a plain pointer.
            world.assets().add(std::unique_ptr<engine::Asset>(m),
                               std::string("Data_") + missionNames[i], true);
            missions.push_back(m);
        }
        // Easiest first: makeParamManager assigns them by index to difficultyLevel_00, _01 and
        // _02.
        for (const char* level : {"Facile", "Normal", "Difficile"})
            levels.push_back(make<DenumVariable>(level));

        currentBuild = make<IntVariable>("currentBuild");
        // Only a starting value; a derived fixture may change it before it makes its managers.
        currentBuild->Value(2);
        estimatedTime = make<IntVariable>("estimatedTime");
        paramValidity = make<IntVariable>("paramValidity");
        missionNumber = make<IntVariable>("missionNumber");
        isDifficultyLevelSelected = make<BoolVariable>("isDifficultyLevelSelected");
        isRoomsSelected = make<BoolVariable>("isRoomsSelected");
        isRandomOrder = make<BoolVariable>("isRandomOrder");
        infoMessage = make<StringVariable>("infoMessage");
        speechSolveProblems = make<SpeechTextVariable>("speechSolveProblems");
        speechSolveOneProblem = make<SpeechTextVariable>("speechSolveOneProblem");
        speechSolveOneProblem->value = "Il y a # problème";
        speechSolveMannyProblems = make<SpeechTextVariable>("speechSolveMannyProblems");
        speechSolveMannyProblems->value = "Il y a # problèmes";
        onSaveLoaded = make<GameEvent>("onSaveLoaded");
    }

    // Creates an asset with default fields, owned by the store. Types whose start-up needs their
    // fields are built first and added afterwards instead.
    template <class T> T* make(const std::string& id) { return world.assets().create<T>(id); }

    // A parameter manager wired to the set above, enabled as the loader would.
    ParamManager* makeParamManager(const std::string& id = "params") {
        auto p = std::make_unique<ParamManager>();
        p->currentBuild = currentBuild;
        p->estimatedTime = estimatedTime;
        p->difficultyLevel_00 = levels[0];
        p->difficultyLevel_01 = levels[1];
        p->difficultyLevel_02 = levels[2];
        // Starts on the first level, the same object as difficultyLevel_00.
        p->difficultyLevel = levels[0];
        p->isDifficultyLevelSelected = isDifficultyLevelSelected;
        p->isRoomsSelected = isRoomsSelected;
        p->paramValidity = paramValidity;
        p->infoMessage = infoMessage;
        p->missionNumber = missionNumber;
        p->isRandomOrder = isRandomOrder;
        // The two lists run in parallel: entry i of both stands for the same mission.
        p->missionNameList = missionIds;
        p->missionDataList = missions;
        p->roomDataList = rooms;
        p->restRoom = roomIds[0];
        p->drivingRoom = roomIds[1];
        p->trainingRoom = roomIds[2];
        p->Datacenter = roomIds[3];
        p->speechSolveProblems = speechSolveProblems;
        p->speechSolveOneProblem = speechSolveOneProblem;
        p->speechSolveMannyProblems = speechSolveMannyProblems;
        p->onSaveLoaded = onSaveLoaded;
        ParamManager* raw = p.get();
        // Added last, when all fields are set, since being enabled may already read them.
        world.assets().add(std::move(p), id, true);
        return raw;
    }

    AppStateManager* makeMachine(const std::string& id) {
        auto* m = std::make_unique<AppStateManager>().release();
        // The event is made under a name derived from the machine's id, so several machines do not
        // clash.
        m->onStateChange = make<GameEvent>(id + "_onStateChange");
        world.assets().add(std::unique_ptr<engine::Asset>(m), id, true);
        return m;
    }

    // A mission manager wired to the parameter manager `params`, with its machines,
    // speeches, variables and events.
    MissionManager* makeMissionManager(ParamManager* params) {
        auto* speech = std::make_unique<SpeechGlobalManager>().release();
        speech->SpeechStepList = {make<engine::AnimatorController>("step1")};
        speech->autoSpeechAnimatorController = make<AnimatorControllerVariable>("autoSpeech");
        world.assets().add(std::unique_ptr<engine::Asset>(speech), "speechGlobal", true);
        // Kept so that tests can see which speech was asked for, and clear it between two calls.
        autoSpeech = speech->autoSpeechAnimatorController;
        auto m = std::make_unique<MissionManager>();
        m->currentMissionRoomName = make<StringVariable>("currentMissionRoomName");
        m->currentMissionColorName = make<StringVariable>("currentMissionColorName");
        m->m_menuAppStateManager = menu = makeMachine("menu");
        m->m_GlobalAppStateManager = global = makeMachine("global");
        m->m_TargetMissionRoomStateManager = targetRoom = makeMachine("targetRoom");
        m->tutorialAppState = make<DenumVariable>("Tutorial");
        m->finalAppState = make<DenumVariable>("Final");
        m->m_SpeechGlobalManager = speech;
        // Ordered from lowest to highest, as the rank computed from the right answers is an index
        // into this list.
        m->gameRankList = {"Stagiaire", "Agent", "Expert", "Chef"};
        m->userRank = make<StringVariable>("userRank");
        // Walks over the addresses of the fields, so each gets its graph by assignment through the
        // pointer. The order here decides the indexes in graphs, and the size before each push
        // names them graph0 to graph3.
        for (auto** graph :
             {&m->tutorialAniamtorController, &m->blackHatAniamtorController,
              &m->nextMissionAniamtorController, &m->allMissionDoneAniamtorController}) {
            *graph = make<engine::AnimatorController>("graph" + std::to_string(graphs.size()));
            graphs.push_back(*graph);
        }
        // The same variable as the parameter manager's missionNumber, so a test changes the
        // mission limit by writing that.
        m->maxMissionLimitInt = missionNumber;
        m->maxMissionLimitString = make<StringVariable>("maxMissionLimitString");
        // Pure green and pure red, the exact values the answer button tests compare with.
        m->greenColor = make<ColorVariable>("green");
        m->greenColor->Value(engine::Color{0, 1, 0, 1});
        m->redColor = make<ColorVariable>("red");
        m->redColor->Value(engine::Color{1, 0, 0, 1});
        // Pairs each event field with its name, so one loop can create, assign and listen to them
        // all. An event added to the manager needs a row here to show up in raised.
        for (auto [field, id] :
             std::initializer_list<std::pair<GameEvent * MissionManager::*, const char*>>{
                 {&MissionManager::onMissionStart, "onMissionStart"},
                 {&MissionManager::onSelectMissionMap, "onSelectMissionMap"},
                 {&MissionManager::onWinGame, "onWinGame"},
                 {&MissionManager::onLoseGame, "onLoseGame"},
                 {&MissionManager::onStartGame, "onStartGame"},
                 {&MissionManager::onExitGame, "onExitGame"},
                 {&MissionManager::onLoadGameScene, "onLoadGameScene"},
                 {&MissionManager::onAllStargetsScanned, "onAllStargetsScanned"},
                 {&MissionManager::onScanTarget, "onScanTarget"},
                 {&MissionManager::onStart_Scan, "onStart_Scan"},
                 {&MissionManager::onTool_01Scan, "onTool_01Scan"},
                 {&MissionManager::onTool_02Scan, "onTool_02Scan"},
                 {&MissionManager::onTool_03Scan, "onTool_03Scan"},
                 {&MissionManager::onGame_Scan, "onGame_Scan"}}) {
            GameEvent* e = make<GameEvent>(id);
            (*m).*field = e;
            // Capturing a structured binding such as id needs C++20. The captured pointer is to a
            // string literal, so it stays valid for as long as the delegate does; this must
            // outlive it too.
            e->RegisterDelegate(engine::Delegate<>::make([this, id] { raised.push_back(id); }));
        }
        m->m_ParamManager = params;
        MissionManager* raw = m.get();
        world.assets().add(std::move(m), "missionManager", true);
        return raw;
    }

    engine::PreferenceStore& prefs() { return engine::preferences(world); }
    // Reopens the preference file, as the next start of the app does.
    void reopenPreferences() {
        // Setting the same path again is the point: what was not written to the file is not to be
        // counted on afterwards.
        world.system<engine::PreferenceService>().setFile(folder / "prefs.json");
    }

    // The (mission, room) names of a parameter list.
    static std::vector<std::pair<std::string, std::string>>
    names(const std::vector<MissionParamList>& list) {
        std::vector<std::pair<std::string, std::string>> out;
        for (auto& e : list)
            out.emplace_back(e.mission ? e.mission->name() : "-", e.room ? e.room->name() : "-");
        return out;
    }

    // Members are built before the constructor body runs, which already places the preference file
    // in this folder.
    engine::test::TempFolder folder;
    // missionIds and gameStateIds share their index with missions, gameStates and debriefs;
    // roomIds shares its index with rooms.
    std::vector<DenumVariable*> roomIds, missionIds, gameStateIds, levels;
    std::vector<RoomData*> rooms;
    std::vector<MissionData*> missions;
    std::vector<IntVariable*> gameStates;
    std::vector<SpeechTextVariable*> debriefs;
    // These have no initial value; the constructor body sets each one, and a pointer added here
    // must be set there too.
    IntVariable *currentBuild, *estimatedTime, *paramValidity, *missionNumber;
    BoolVariable *isDifficultyLevelSelected, *isRoomsSelected, *isRandomOrder;
    StringVariable* infoMessage;
    SpeechTextVariable *speechSolveProblems, *speechSolveOneProblem, *speechSolveMannyProblems;
    GameEvent* onSaveLoaded;
    // Null until makeMissionManager has run, so a test with only a parameter manager must not use
    // them.
    AppStateManager *menu = nullptr, *global = nullptr, *targetRoom = nullptr;
    AnimatorControllerVariable* autoSpeech = nullptr;
    // tutorial, black hat, next mission, all missions done
    std::vector<engine::AnimatorController*> graphs;
    // Names of the mission manager's events, in the order they were raised.
    std::vector<std::string> raised;
};

// Tests compare these texts whole, as kHasard with infoMessage, so one changed letter or accent on
// either side makes them fail.
inline const char* const kValid = "Paramètres valides";
inline const char* const kSaveRequired =
    "Paramètres valides, mais il n'y a aucune sauvarde des paramètres, une sauvegarde est "
    "requise pour poursuivre.";
inline const char* const kHasard = "Paramètres invalides, en mode HASARD, le nombre de parties "
                                   "ne peut pas être supérieur au nombre de missions";
inline const char* const kRandomError = "Une erreur est survenue en mode ordre hasard";
inline const char* const kOrderedError = "Une erreur est survenue en mode ordre défini.";
// The pinned clock written as day/month/year and time; it must follow the parts given to pinClock.
inline const char* const kNow = "23/12/2026 14:05:09";

} // namespace game::test
