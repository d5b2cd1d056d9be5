/*
 * Drives a ParamManager through the shared missions fixture and checks what it leaves in its two
 * mission lists, in the validity, message and time variables, in the stored preferences and in the
 * log. A typical test calls Init first, edits the lists or variables, then reads the results. A
 * restart is imitated by saving, reopening the preferences and calling Init or Load on the same
 * manager. Stored keys begin with the name of the current difficulty level, so the level must be
 * chosen before a save or a load.
 */
#include "tests/missions/MissionsFixture.h"

#include "missions/JSONMissionParamListWraper.h"

#include <climits>
#include <filesystem>

namespace game::test {
namespace {

using Names = std::vector<std::pair<std::string, std::string>>;

class ParamManagerTest : public MissionsFixture {
protected:
    // Set anew by SetUp for each test, with Init not yet called: tests that need the default lists
    // call it themselves.
    ParamManager* params = nullptr;
    void SetUp() override { params = makeParamManager(); }
};

TEST_F(ParamManagerTest, EnablingAppliesTheInitialCountAndOrderMode) {
    // Init has not run here, so both values come from setting up the manager alone.
    EXPECT_EQ(missionNumber->Value(), 3);
    EXPECT_TRUE(isRandomOrder->Value());
}

TEST_F(ParamManagerTest, FreshDeviceGetsDefaultsWhoseValidityDependsOnTheBuildFlavour) {
    struct Case {
        int build; // 0: currentBuild unset
        int validity;
        const char* message;
    };
    for (Case c : {Case{0, 1, kValid}, Case{1, 1, kValid}, Case{2, -2, kSaveRequired},
                   Case{3, -2, kSaveRequired}}) {
        SCOPED_TRACE(c.build);
        // Case 0 takes the variable away from the manager, while the fixture's own pointer stays
        // usable for the next line. Later passes put it back.
        params->currentBuild = c.build ? currentBuild : nullptr;
        currentBuild->Value(c.build);
        log.clear();
        params->Init();
        // All four passes share one manager, so finding exactly three entries each time also shows
        // that Init rebuilds the list instead of appending to it.
        EXPECT_EQ(names(params->randomMissionList), (Names{{"Mission_Laser", "Datacenter"},
                                                           {"Mission_Reversi", "Datacenter"},
                                                           {"Mission_CircleHop", "Datacenter"}}));
        EXPECT_TRUE(params->orderedMissionList.empty());
        // A room's save id is its place in roomIds plus one: Datacenter is roomIds[3], hence 4.
        // Mission ids count from zero, so the third mission has id 2.
        for (auto& e : params->randomMissionList)
            EXPECT_EQ(e.roomId, 4);
        EXPECT_EQ(params->randomMissionList[2].missionId, 2);
        EXPECT_EQ(paramValidity->Value(), c.validity);
        EXPECT_EQ(infoMessage->Value(), c.message);
        EXPECT_FALSE(isDifficultyLevelSelected->Value());
        // Twelve minutes are counted per mission: 3 * 12 = 36.
        EXPECT_EQ(estimatedTime->Value(), 36);
        auto lines = log.texts();
        // Has to be an ASSERT: with a shorter log, begin() + 4 below could pass the end.
        ASSERT_GE(lines.size(), 6u);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
                  (std::vector<std::string>{"PARAMS INIT CALL", "No Param data saved",
                                            "Set default params", "Mission_Laser"}));
        EXPECT_TRUE(log.contains("Mission_CircleHop"));
    }
}

TEST_F(ParamManagerTest, ValidityWritesEachFailingStepAndTheLastMessage) {
    params->Init();
    Notices<IntVariable> validity(paramValidity);
    missionNumber->SetValue(4); // random order, three entries, nothing saved, build 2
    // One check writes 1 first and then a value for each step that fails: -2 because nothing is
    // saved, -1 because 4 missions are asked of 3 entries. The message left standing belongs to
    // the last failure.
    EXPECT_EQ(validity.values, (std::vector<int>{1, -2, -1}));
    EXPECT_EQ(infoMessage->Value(), kHasard);
    EXPECT_EQ(estimatedTime->Value(), 48);

    params->Save();
    // The count is still 4 against three entries, yet a successful save leaves 1 and its own
    // message as the final result.
    EXPECT_EQ(paramValidity->Value(), 1);
    EXPECT_EQ(infoMessage->Value(), std::string("paramètres sauvegardés ! ") + kNow);

    // An entry without a room, in either mode; set order does not compare the count.
    params->AddMission(missionIds[4]);
    EXPECT_EQ(paramValidity->Value(), -1);
    EXPECT_EQ(infoMessage->Value(), kRandomError);
    // Changing the mode runs the check again, now on the set-order list. That list is empty and
    // the count is 4, which still passes.
    isRandomOrder->SetValue(false);
    EXPECT_EQ(infoMessage->Value(), kValid);
    params->AddOrderedMission(missionIds[1], roomIds[0]);
    // A null room is stored as roomId -1 and fails the check. Removing this entry further down
    // makes the list valid again.
    params->AddOrderedMission(missionIds[0], nullptr);
    EXPECT_TRUE(log.contains("mission id => 0"));
    EXPECT_EQ(params->orderedMissionList.back().roomId, -1);
    EXPECT_EQ(paramValidity->Value(), -1);
    EXPECT_EQ(infoMessage->Value(), kOrderedError);
    params->RemoveMission(missionIds[0]);
    EXPECT_EQ(infoMessage->Value(), kValid);
}

TEST_F(ParamManagerTest, EstimatedTimeOfAHugeMissionCountIsHeldAtTheLimitOfAnInt) {
    params->Init();
    // 178956970 * 12 = 2147483640 is the largest multiple of 12 that fits in a 32-bit int, so it
    // must come out exact. The two extreme counts would overflow and are held at the nearest limit
    // instead.
    for (auto [count, minutes] : {std::pair{INT_MAX, INT_MAX}, std::pair{INT_MIN, INT_MIN},
                                  std::pair{178956970, 2147483640}}) {
        missionNumber->SetValue(count);
        EXPECT_EQ(estimatedTime->Value(), minutes) << count;
    }
}

TEST_F(ParamManagerTest, SaveWritesTheLevelKeysAndLoadRestoresThemAfterARestart) {
    params->Init();
    // Both lists are edited while random order is on: SetMissionRoom changes the random entry,
    // AddOrderedMission fills the other list.
    params->SetMissionRoom(missionIds[1], roomIds[0]);
    params->AddOrderedMission(missionIds[3], roomIds[2]);
    params->AddOrderedMission(missionIds[0], roomIds[1]);
    isRandomOrder->SetValue(false);
    missionNumber->SetValue(2);
    log.clear();
    params->Save();

    // Instance ids are read from the live assets rather than written out. The text ends after the
    // first entry, since only the start of the stored list is compared.
    std::string random =
        "{\"data\":[{\"mission\":{\"instanceID\":" + std::to_string(missionIds[0]->instanceId()) +
        "},\"room\":{\"instanceID\":" + std::to_string(roomIds[3]->instanceId()) +
        "},\"missionId\":0,\"roomId\":4},";
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with".
    EXPECT_EQ(prefs().getString("Facile_randomMissionList").rfind(random, 0), 0u);
    // The fallback of -1 tells a stored 0 (false) from a key that was never written.
    EXPECT_EQ(prefs().getInt("Facile_isRandomOrder", -1), 0);
    EXPECT_EQ(prefs().getInt("Facile_missionNumber"), 2);
    EXPECT_EQ(prefs().getString("Facile_saveTimeStamp"), kNow);
    EXPECT_TRUE(log.contains("SAVE json_randomMissionList => {\"data\":[{"));
    EXPECT_TRUE(log.contains("SAVE json_orderedMissionList => {\"data\":[{"));
    EXPECT_TRUE(log.contains("SAVE isRandomOrder => 0"));
    EXPECT_TRUE(log.contains("SAVE missionNumber => 2"));
    EXPECT_TRUE(log.contains("DATA SAVED !"));
    EXPECT_FALSE(prefs().hasUnsavedChanges());

    // The next start: a new store read from the file, the asset's initial values again.
    reopenPreferences();
    // These values differ from the saved ones (false and 2), and the lists are emptied because the
    // manager object itself lives on. What is found after Init must therefore come from the
    // preferences.
    isRandomOrder->SetValue(true);
    missionNumber->SetValue(3);
    params->randomMissionList.clear();
    params->orderedMissionList.clear();
    int loaded = 0;
    onSaveLoaded->RegisterDelegate(engine::Delegate<>::make([&] { ++loaded; }));
    log.clear();
    params->Init();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(names(params->randomMissionList), (Names{{"Mission_Laser", "Datacenter"},
                                                       {"Mission_Reversi", "restRoom"},
                                                       {"Mission_CircleHop", "Datacenter"}}));
    // Both lists are restored, whichever mode was saved.
    EXPECT_EQ(names(params->orderedMissionList),
              (Names{{"Mission_ColourCode", "trainingRoom"}, {"Mission_Laser", "drivingRoom"}}));
    EXPECT_EQ(params->orderedMissionList[0].missionId, 3);
    EXPECT_EQ(params->orderedMissionList[0].roomId, 3);
    EXPECT_FALSE(isRandomOrder->Value());
    EXPECT_EQ(missionNumber->Value(), 2);
    EXPECT_EQ(paramValidity->Value(), 1);
    EXPECT_EQ(infoMessage->Value(), std::string("paramètres chargés du ") + kNow);
    EXPECT_TRUE(log.contains("LOADED json_orderedMissionList => {\"data\":[{"));
    EXPECT_TRUE(log.contains("LOADED isRandomOrder => False"));
    EXPECT_TRUE(log.contains("LOADED missionNumber => 2"));
    EXPECT_TRUE(log.contains("DATA LOADED !"));
    EXPECT_FALSE(log.contains("No Param data saved"));
    EXPECT_EQ(log.errorCount(), 0u);
}

TEST_F(ParamManagerTest, TwoDifficultyLevelsKeepTwoSavedSets) {
    params->Init();
    missionNumber->SetValue(2);
    params->Save();

    // Choosing a level leaves the lists in memory alone: the edits below start from the three
    // entries built for the first level.
    params->SetDifficultyLevel(levels[2]);
    params->RemoveMission(missionIds[0]);
    params->AddMission(missionIds[4]);
    params->SetMissionRoom(missionIds[4], roomIds[1]);
    missionNumber->SetValue(1);
    params->Save();
    EXPECT_EQ(prefs().getInt("Facile_missionNumber"), 2);
    EXPECT_EQ(prefs().getInt("Difficile_missionNumber"), 1);
    EXPECT_FALSE(prefs().hasKey("Normal_missionNumber"));

    reopenPreferences();
    // The manager still holds the edits of the third level, so the first one has to be chosen
    // again before Init reads its keys.
    params->SetDifficultyLevel(levels[0]);
    params->Init();
    EXPECT_EQ(missionNumber->Value(), 2);
    EXPECT_EQ(params->randomMissionList.size(), 3u);
    params->SetDifficultyLevel(levels[2]);
    params->Load();
    EXPECT_EQ(missionNumber->Value(), 1);
    EXPECT_EQ(names(params->randomMissionList), (Names{{"Mission_Reversi", "Datacenter"},
                                                       {"Mission_CircleHop", "Datacenter"},
                                                       {"Mission_Turret", "drivingRoom"}}));
    // A level never saved: Init builds the defaults and asks for a save.
    params->SetDifficultyLevel(levels[1]);
    params->Init();
    // The count was 1 from the level loaded before; Init sets it back to the initial 3 when the
    // level has no saved set.
    EXPECT_EQ(missionNumber->Value(), 3);
    EXPECT_EQ(infoMessage->Value(), kSaveRequired);
}

TEST_F(ParamManagerTest, BuildOneNeverLoadsSavedParameters) {
    params->Init();
    missionNumber->SetValue(1);
    params->Save();
    currentBuild->Value(1);
    // A set with count 1 is stored under this same level, so a count of 3 shows that build 1
    // passed over it.
    params->Init();
    EXPECT_EQ(missionNumber->Value(), 3);
    EXPECT_TRUE(log.contains("No Param data saved"));
    EXPECT_EQ(infoMessage->Value(), kValid);
}

TEST_F(ParamManagerTest, LoadLeavesOutEntriesThatNoLongerMatchTheAuthoredListsAndSaysSo) {
    prefs().setInt("Facile_missionNumber", 3);
    prefs().setInt("Facile_isRandomOrder", 1);
    prefs().setString("Facile_saveTimeStamp", "01/01/2026 09:00:00");
    // Of these five entries, the first is complete. The second and fourth name no mission and are
    // dropped, as is the fifth, which is a string and not an object. The third keeps its mission
    // but loses its unknown room, so two entries remain.
    prefs().setString("Facile_randomMissionList",
                      R"({"data":[{"missionId":1,"roomId":2},{"missionId":9,"roomId":2},)"
                      R"({"missionId":2,"roomId":77},{"missionId":-1,"roomId":1},"x"]})");
    prefs().setString("Facile_orderedMissionList", "not json");
    params->Init();
    EXPECT_EQ(names(params->randomMissionList),
              (Names{{"Mission_Reversi", "drivingRoom"}, {"Mission_CircleHop", "-"}}));
    EXPECT_EQ(params->randomMissionList[1].roomId, -1);
    EXPECT_TRUE(params->orderedMissionList.empty());
    EXPECT_TRUE(
        log.containsError("Facile_randomMissionList entry 1: missionId 9 names no mission"));
    // Error lines count positions in the stored array: stored entry 2 ends up at index 1 of the
    // loaded list.
    EXPECT_TRUE(
        log.containsError("Facile_randomMissionList entry 2 (Mission_CircleHop): roomId 77"));
    EXPECT_TRUE(log.containsError("Facile_randomMissionList entry 3: missionId -1"));
    EXPECT_TRUE(log.containsError("Facile_randomMissionList/data/4: expected an object"));
    EXPECT_TRUE(log.containsError(
        "Facile_orderedMissionList cannot be read (not JSON: parse error at line 1"));
    // The validity is checked again after the load message.
    EXPECT_EQ(paramValidity->Value(), -1);
    // Two rules fail at once: the count of 3 exceeds the two entries left, and one of them has no
    // room.
    EXPECT_EQ(infoMessage->Value(), kRandomError);
    // Nothing stored is lost until the facilitator saves again.
    EXPECT_EQ(prefs().getString("Facile_orderedMissionList"), "not json");

    // A saved set without one of its lists: that list stays empty, and the line says so.
    prefs().deleteKey("Facile_orderedMissionList");
    // Without this, the "cannot be read" line from the first load would still be in the log and
    // fail the last check.
    log.clear();
    params->Load();
    EXPECT_TRUE(params->orderedMissionList.empty());
    EXPECT_TRUE(
        log.containsError("saved list Facile_orderedMissionList is missing; the list stays empty"));
    EXPECT_FALSE(log.containsError("Facile_orderedMissionList cannot be read"));
}

TEST_F(ParamManagerTest, MissionDataListCopiesTheRoomAndLeavesOutWhatResolvesToNothing) {
    params->Init();
    params->SetMissionRoom(missionIds[1], roomIds[1]);
    params->randomMissionList.push_back(MissionParamList(missionIds[4], roomIds[0]));
    // The entry still points at a valid room, so leaving it out shows that the lookup goes by the
    // stored id and not by the pointer.
    params->randomMissionList.back().roomId = 99; // no such room
    auto* stranger = make<DenumVariable>("Mission_Unknown");
    params->randomMissionList.push_back(MissionParamList(stranger, roomIds[0]));
    // A valid room id leaves the unknown mission name as the only reason to drop this entry.
    params->randomMissionList.back().roomId = 1;
    params->AddMission(missionIds[3]); // no room chosen yet: roomId 0
    params->SetMissionRoom(missionIds[3], roomIds[2]);
    log.clear();

    // The random list now holds six entries: three defaults, Turret, the unknown mission and
    // ColourCode. Two cannot be resolved, so ColourCode moves up from place 5 to index 3 of the
    // result.
    auto list = params->GetMissionDataList();
    ASSERT_EQ(list.size(), 4u); // more than missionNumber: the mission manager stops itself
    EXPECT_EQ(list[0], missions[0]);
    EXPECT_EQ(list[1], missions[1]);
    EXPECT_EQ(list[3], missions[3]);
    // The result holds the fixture's own mission objects, and the room details are written into
    // them, so the call changes shared data as well as returning a list.
    EXPECT_EQ(missions[1]->room, "Salle drivingRoom");
    EXPECT_EQ(missions[1]->roomId, roomIds[1]);
    EXPECT_EQ(missions[1]->colorName, "couleur 2");
    EXPECT_EQ(missions[1]->wrongRoomMissionWarningText, "wrong 2");
    EXPECT_EQ(missions[1]->scanneMeToStartMissionWarningText, "scan 2");
    EXPECT_EQ(missions[0]->room, "Salle Datacenter");
    EXPECT_TRUE(log.contains("can't find Room data by save id => 99"));
    EXPECT_TRUE(log.contains("can't find mission Data by name => Mission_Unknown"));
    EXPECT_TRUE(log.containsError("entry 3 (Mission_Turret, roomId 99) left out"));
    EXPECT_TRUE(log.containsError("entry 4 (Mission_Unknown, roomId 1) left out"));
}

TEST_F(ParamManagerTest, RemoveMissionInSetOrderReportsTheRandomList) {
    params->Init();
    isRandomOrder->SetValue(false);
    params->AddOrderedMission(missionIds[0], roomIds[0]);
    params->AddOrderedMission(missionIds[0], roomIds[1]);
    // In set order every entry of the mission goes, here both, while its entry in the random list
    // stays. isRoomsSelected remains true because the random list still has three entries.
    params->RemoveMission(missionIds[0]);
    EXPECT_TRUE(params->orderedMissionList.empty());
    EXPECT_EQ(params->randomMissionList.size(), 3u);
    EXPECT_TRUE(isRoomsSelected->Value());

    isRandomOrder->SetValue(true);
    for (int i = 0; i < 3; ++i)
        params->RemoveMission(missionIds[i]);
    EXPECT_FALSE(isRoomsSelected->Value());
}

TEST_F(ParamManagerTest, SetMissionIndexSwapsSavesAndRefusesPositionsOutsideTheList) {
    params->Init();
    // The two entries trade places: Laser goes from 0 to 2 and CircleHop from 2 to 0, with Reversi
    // untouched between them.
    params->SetMissionIndex(missionIds[0], 2);
    EXPECT_EQ(params->randomMissionList[0].mission, missionIds[2]);
    EXPECT_EQ(params->randomMissionList[2].mission, missionIds[0]);
    // No Save was called in this test, so the key exists only because the move itself saved.
    EXPECT_EQ(prefs().getInt("Facile_missionNumber"), 3);
    EXPECT_EQ(paramValidity->Value(), 1);

    std::string saved = prefs().getString("Facile_randomMissionList");
    // One past the last of three entries, and one before the first.
    for (int i : {3, -1}) {
        log.clear();
        params->SetMissionIndex(missionIds[0], i);
        EXPECT_TRUE(log.containsError("the position is outside the list of 3 entries")) << i;
    }
    // Position 0 is valid, which leaves the absent mission as the only reason to refuse.
    params->SetMissionIndex(missionIds[4], 0);
    EXPECT_TRUE(log.containsError("the mission is not in the list"));
    EXPECT_EQ(params->randomMissionList[2].mission, missionIds[0]);
    EXPECT_EQ(prefs().getString("Facile_randomMissionList"), saved);
}

TEST_F(ParamManagerTest, LookupsAndTheirLogLines) {
    EXPECT_EQ(params->GetSaveIndexOfRoom(roomIds[2]), 3);
    EXPECT_EQ(params->GetSaveIndexOfRoom(make<DenumVariable>("Cellar")), -1);
    EXPECT_EQ(params->GetRoomDataBySaveId(1), rooms[0]);
    // Save ids start at 1, so 0 belongs to no room.
    EXPECT_EQ(params->GetRoomDataBySaveId(0), nullptr);
    EXPECT_TRUE(log.contains("can't find Room data by save id => 0"));
    // Names match as text: another asset of the same name is the same mission.
    auto* twin = make<DenumVariable>("Mission_Reversi_copy");
    twin->setName("Mission_Reversi");
    EXPECT_EQ(params->GetMissionDataByName(twin), missions[1]);
    params->Init();
    params->AddMission(twin);
    // Init put Reversi at index 1 and the twin was appended at index 3. Both match by name.
    EXPECT_EQ(params->GetRandMissionIndex(missionIds[1]), 3); // the last match
    EXPECT_EQ(params->GetOrderedMissionIndex(missionIds[1]), -1);
    EXPECT_EQ(params->randomMissionList.back().missionId, 1);
}

TEST_F(ParamManagerTest, SetDifficultyLevelNotifiesTwice) {
    Notices<BoolVariable> selected(isDifficultyLevelSelected);
    params->SetDifficultyLevel(levels[1]);
    EXPECT_EQ(params->difficultyLevel, levels[1]);
    // One choice of level notifies listeners twice with the same value, so a listener must cope
    // with the repeat.
    EXPECT_EQ(selected.values, (std::vector<bool>{true, true}));
}

TEST_F(ParamManagerTest, SolveProblemsSpeechFollowsTheMissionCount) {
    int notices = 0;
    speechSolveProblems->onChange.add([&] { ++notices; });
    missionNumber->SetValue(1);
    params->UpdateSpeechSolveProblemes();
    EXPECT_EQ(speechSolveProblems->value, "Il y a # problème");
    EXPECT_EQ(notices, 1);
    missionNumber->SetValue(2);
    params->UpdateSpeechSolveProblemes();
    EXPECT_EQ(speechSolveProblems->value, "Il y a # problèmes");
    // Going to two missions adds two notices, where the singular text gave one.
    EXPECT_EQ(notices, 3);
    EXPECT_TRUE(log.contains("Solve many problems speech"));
}

TEST_F(ParamManagerTest, ASecondInitDoesNotCheckTwiceAndDisableStopsTheChecks) {
    params->Init();
    params->Init();
    Notices<IntVariable> validity(paramValidity);
    // The value was already true, yet setting it still notifies and runs the check. Had the second
    // Init subscribed again, four values would be recorded instead of two.
    isRandomOrder->SetValue(true);
    EXPECT_EQ(validity.values.size(), 2u); // 1 then -2: one check
    params->onDisable();
    missionNumber->SetValue(9);
    EXPECT_EQ(validity.values.size(), 2u);
}

TEST_F(ParamManagerTest, AFailedSaveIsNotReportedAsSaved) {
    params->Init();
    // The preference folder cannot be made: a file stands where it should be.
    ::engine::test::writeAll(folder / "blocked", "x");
    world.system<engine::PreferenceService>().setFile(folder / "blocked" / "prefs.json");
    params->Save();
    // The same value as for parameters that still need saving; only the message tells the two
    // apart.
    EXPECT_EQ(paramValidity->Value(), -2);
    EXPECT_EQ(infoMessage->Value().rfind("La sauvegarde des paramètres a échoué", 0), 0u);
    EXPECT_GE(log.errorCount(), 1u);
}

TEST(PreferenceService, DefaultFileIsUnderTheUserDataFolder) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv runs, since changing the environment may invalidate the text getenv
    // points to. After that, old serves only to tell whether the variable was set at all.
    std::string kept = old ? old : "";
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    // An EXPECT lets the test go on after a mismatch, so the environment is still restored for
    // later tests.
    EXPECT_EQ(engine::PreferenceService::defaultFile(), "/data/home/roomquest/preferences.json");
    if (old)
        ::setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace game::test
